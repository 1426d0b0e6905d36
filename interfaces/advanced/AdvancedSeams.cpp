#include "interfaces/advanced/AdvancedSeams.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

#include "foundation/text/TextException.h"
#include "image/drawer/ImgDrawerWithAntialiasing.h"
#include "image/hdr/HdrProcessor.h"
#include "interfaces/advanced/ZAVAdvancedImgProc.h"
#include "interfaces/advanced/ZAVAdvancedImgProcInterfaces.h"

namespace ZAV {

namespace {

// The smoothing of the antialiased modes' second stage: Gauss 3 x 3.
constexpr int32_t kAntialiasFilterKind = 1;
// The further step for 1-bit pictures: a contrast stretch of 32..223 onto
// 0..255 that gives the smoothed ink its black and the paper its white.
constexpr int32_t kStretchLow = 32;
constexpr int32_t kStretchHigh = 223;
constexpr int32_t kSampleLargest = 255;

// One stand-alone advanced object, what each seam below holds: it works on
// pixels lent to it, and other seams of its kind hand it theirs.
class CAdvancedObjectHolder {
protected:
    CAdvancedObjectHolder() : m_object(CreateAdvancedImgProcSp()) {}

    // The library counts a picture's bytes in 32 bits.
    void AttachObject(void* pixels, int64_t size, int width, int height, int bitsPerPixel)
    {
        if (size < 0 || size > std::numeric_limits<int32_t>::max())
            ThrowTextException("Image too large for the AdvancedImgProc library!");
        m_object->AttachNoFree(pixels, static_cast<int32_t>(size), width, height, bitsPerPixel);
    }

    // The object of another seam, which must be of the same kind.
    template <class Seam, class Interface>
    static IZAVAdvancedImgProcSp* ObjectOf(Interface& other)
    {
        auto* seam = dynamic_cast<Seam*>(&other);
        if (!seam)
            ThrowTextException("Invalid Parameter!");
        return static_cast<CAdvancedObjectHolder*>(seam)->m_object.Get();
    }

    CZAVPtr<IZAVAdvancedImgProcSp> m_object;
};

// Null when the library cannot be had, which the seam's user reports itself.
template <class Seam, class Interface>
std::unique_ptr<Interface> MakeSeam()
{
    try {
        return std::make_unique<Seam>();
    } catch (const CTextException&) {
        return nullptr;
    }
}

// The drawer's work images.
class CAdvancedAntialiasProcessor final : public IAntialiasProcessor, public CAdvancedObjectHolder {
public:
    void AttachNoFree(void* pixels, int64_t size, int width, int height, int bitsPerPixel) override
    {
        AttachObject(pixels, size, width, height, bitsPerPixel);
    }

    void Resample(IAntialiasProcessor& source, int width, int height, int method) override
    {
        m_object->GetTransformation()->Resize(Object(source), width, height, method);
    }

    void Filter(IAntialiasProcessor& source) override
    {
        m_object->GetFilter()->Filter(kAntialiasFilterKind, Object(source));
    }

    void StretchContrast() override { m_object->GetLogic()->Scale(kStretchLow, kStretchHigh, 0, kSampleLargest); }

    void Clear() override
    {
        try {
            m_object->Clear();
        } catch (const CTextException&) {
            // the object forgets its pixels when it goes in any case
        }
    }

private:
    static IZAVAdvancedImgProcSp* Object(IAntialiasProcessor& processor)
    {
        return ObjectOf<CAdvancedAntialiasProcessor>(processor);
    }
};

constexpr int kSampleBits = 16;

// The high-dynamic-range reduction's own buffers.
class CAdvancedHdrProcessor final : public IHdrProcessor, public CAdvancedObjectHolder {
public:
    void AttachNoFree(void* pixels, int64_t size, int width, int height, int bitsPerPixel) override
    {
        AttachObject(pixels, size, width, height, bitsPerPixel);
    }

    // The reduction asks for every sample shifted up by the channels' bit
    // counts; the library's Scale maps the b-bit range [0, 2^b - 1] onto
    // [0, (2^b - 1) * 2^shift], which is that shift exactly.
    void Scale(int red, int green, int blue, int) override
    {
        if (red != green || red != blue || red < 0 || red >= kSampleBits)
            ThrowTextException("Invalid Parameter!");
        if (red == 0)
            return;
        const int32_t largest = (1 << (kSampleBits - red)) - 1;
        m_object->GetLogic()->Scale(0, largest, 0, largest << red);
    }

    void HDRScaleDown(IHdrProcessor& source) override
    {
        m_object->GetColorConversion()->HDRScaleDown(ObjectOf<CAdvancedHdrProcessor>(source));
    }
};

}  // namespace

void RegisterAdvancedImgProcSeams()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        CZAVImgDrawerWithAntialiasing::SetAdvancedImgProcFactory(
            &MakeSeam<CAdvancedAntialiasProcessor, IAntialiasProcessor>);
        // Without the library the reduction fails with its initialisation text.
        SetHdrProcessorFactory(&MakeSeam<CAdvancedHdrProcessor, IHdrProcessor>);
    });
}

}  // namespace ZAV
