// The drawer every image owns: the base drawer plus a resampling path for
// the antialiased draw modes, done by advanced image-processing objects.
#pragma once

#include <memory>

#include "image/drawer/AntialiasProcessor.h"
#include "image/drawer/ImgDrawer.h"

namespace ZAV {

class CZAVImg;

struct CAntialiasHelpers {
    // The work images: the 8-bit grey copy of a 1-bit image (kept between
    // paints), the section, the resampled picture and the filtered one.
    enum WorkImage { kGreyCopy, kSection, kResampled, kFiltered, kWorkImageCount };
    // The advanced objects, one a stage, each lent its stage's work image.
    enum Stage { kSectionStage, kResampleStage, kFilterStage, kStageCount };

    CAntialiasHelpers();
    ~CAntialiasHelpers();
    CAntialiasHelpers(const CAntialiasHelpers&) = delete;
    CAntialiasHelpers& operator=(const CAntialiasHelpers&) = delete;
    // Lets the pixels of every work image go.
    void ClearWorkImages();

    CZAVImg& Image(WorkImage role) { return *images[role]; }
    IAntialiasProcessor& Object(Stage stage) { return *objects[stage]; }

    bool initialised = false;
    std::unique_ptr<CZAVImg> images[kWorkImageCount];
    std::unique_ptr<IAntialiasProcessor> objects[kStageCount];
};

class CZAVImgDrawerWithAntialiasing : public CZAVImgDrawer {
public:
    explicit CZAVImgDrawerWithAntialiasing(CZAVImgBase* image) : CZAVImgDrawer(image) {}

    void ReleaseResources() override;
    int Paint(HDC dc, int x, int y, int w, int h, int sourceX, int sourceY, int sourceW, int sourceH,
              int flags) override;

    // Where the antialiased path gets its objects; none by default.
    static void SetAdvancedImgProcFactory(AdvancedImgProcFactory factory);

private:
    // True when the antialiased picture was drawn; otherwise the error box
    // may have been drawn and the caller takes the copy or stretch path.
    bool RenderAntialiased(HDC dc, const RECT& target, const RECT& source);
    bool Initialise();
    void DrawErrorBox(HDC dc, const RECT& target);
    // The section work image from the source rectangle, in 8-bit grey or
    // 24 bits.
    void CopySection(const RECT& source);
    // The work image lent to the stage's object.
    void Lend(CZAVImg& image, CAntialiasHelpers::Stage stage);
    // The work image created at the size and depth and lent to the stage's
    // object.
    CZAVImg& MakeStage(CAntialiasHelpers::WorkImage role, CAntialiasHelpers::Stage stage, int width, int height,
                       int depth);
    void PaintResult(HDC dc, CZAVImg& result, const RECT& target);

    CAntialiasHelpers m_antialias;
};

}  // namespace ZAV
