// A process that has no descriptor left to open (or only the few spare ones
// asked for), for as long as the object lives: every free descriptor is
// taken under a limit lowered for the while (so that taking them is quick),
// then given back with the limit.
//
// In the sanitizer build, the runtime needs descriptors of its own the first
// time it checks the type of an object: what is called meanwhile should
// have run once before with descriptors to spare.
#pragma once

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace ZAVTest {

class NoDescriptorLeft {
public:
    explicit NoDescriptorLeft(size_t spare = 0)
    {
        getrlimit(RLIMIT_NOFILE, &m_before);
        struct rlimit few = m_before;
        few.rlim_cur = std::min<rlim_t>(m_before.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &few);
        for (int fd = Take(); fd >= 0; fd = Take())
            m_taken.push_back(fd);
        for (; spare > 0 && !m_taken.empty(); --spare) {
            close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~NoDescriptorLeft()
    {
        for (const int fd : m_taken)
            close(fd);
        setrlimit(RLIMIT_NOFILE, &m_before);
    }
    NoDescriptorLeft(const NoDescriptorLeft&) = delete;
    NoDescriptorLeft& operator=(const NoDescriptorLeft&) = delete;

private:
    static int Take() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

    struct rlimit m_before;
    std::vector<int> m_taken;
};

}  // namespace ZAVTest
