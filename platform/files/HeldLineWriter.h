// What writes a command's log text once the files it tells of are on disk
// (platform/files/PlacingBatch.h).
#pragma once

#include <string>

class CHeldLineWriter {
public:
    // The text as it goes into the log, in the order it was handed: 0, or
    // the errno, with failureText set to what the failure reads. Called on
    // the batch's own thread: it must touch nothing the job's thread uses
    // without a lock.
    virtual int WriteHeldText(const std::string& text, std::string& failureText) = 0;

protected:
    ~CHeldLineWriter() = default;
};
