// CZAVImageEditSp: the reference-counted image-edit object. Its four views
// (object 1, image edit 16, view layer 12, image standard 10) share one
// count; each operation of IZAVImageEditSp forwards to the member of the
// same name of the embedded CZAVImageEdit (those the image-standard view has
// too through TZAVImageEditSharedForwarding).
#pragma once

#include "foundation/objects/ZAVObjectSpImpl.h"
#include "foundation/objects/ZAVRefCountBase.h"
#include "interfaces/imageedit/ZAVImageEdit.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"
#include "interfaces/imageedit/ZAVImageEditSharedForwarding.h"
#include "interfaces/imageedit/standard/ZAVImageStandardSpImpl.h"
#include "interfaces/imageedit/view/ZAVViewLayerSpImpl.h"

namespace ZAV {

// Template base for the image-edit view of a concrete class T. TZAVSpView<T, IZAVImageEditSp>
// supplies the view, and TZAVImageEditSharedForwarding adds Edit() and the operations the
// image-standard view shares. The methods here cover only the rest of IZAVImageEditSp, and each
// passes its arguments through unchanged.
template <class T>
class IZAVImageEditSpImpl : public TZAVImageEditSharedForwarding<TZAVSpView<T, IZAVImageEditSp>> {
public:
    // The three view getters ask the embedded edit object for the views rather than casting this
    // object. Whatever owner the edit was given decides which object they belong to.
    CZAVPtr<IZAVObjectSp> GetObjectSp() override { return Edit().GetObjectSp(); }
    CZAVPtr<IZAVImageStandardSp> GetImageStandardSp() override { return Edit().GetImageStandardSp(); }
    CZAVPtr<IZAVImageEditSp> GetImageEditSp() override { return Edit().GetImageEditSp(); }
    void RegisterObject(IZAVImageEditListener* listener) override { Edit().RegisterObject(listener); }
    void UnregisterObject(IZAVImageEditListener* listener) override { Edit().UnregisterObject(listener); }
    // Passes the callback through and returns whatever callback value the edit object returns,
    // whether or not that value is the one being replaced.
    ZAVProgressCallback SetProgressCallback(ZAVProgressCallback callback) override
    {
        return Edit().SetProgressCallback(callback);
    }
    ZAVNotifyCallback SetStartCallback(ZAVNotifyCallback callback) override
    {
        return Edit().SetStartCallback(callback);
    }
    ZAVNotifyCallback SetEndCallback(ZAVNotifyCallback callback) override { return Edit().SetEndCallback(callback); }
    ZAVNotifyCallback SetImageResetCallback(ZAVNotifyCallback callback) override
    {
        return Edit().SetImageResetCallback(callback);
    }
    // The facet getters return raw pointers and add no reference. A caller must not use a facet
    // after the image-edit object is gone.
    IZAVImageEditICCCpp* GetICC() override { return Edit().GetICC(); }
    IZAVImageEditHistogramCpp* GetHistogram() override { return Edit().GetHistogram(); }
    IZAVImageEditExifCpp* GetExif() override { return Edit().GetExif(); }
    IZAVImageEditCnvCpp* GetCnv() override { return Edit().GetCnv(); }
    IZAVImageEditImageProcessingCpp* GetImageProcessing() override { return Edit().GetImageProcessing(); }
    IZAVImageEditShadowCpp* GetShadow() override { return Edit().GetShadow(); }
    IZAVImageEditColorCpp* GetColor() override { return Edit().GetColor(); }
    IZAVImageEditFileFormatSettingsCpp* GetFileFormatSettings() override { return Edit().GetFileFormatSettings(); }
    IZAVImageEditEncodeCpp* GetEncode() override { return Edit().GetEncode(); }
    IZAVImageEditPaletteCpp* GetPalette() override { return Edit().GetPalette(); }
    IZAVImageEditMaskCpp* GetMask() override { return Edit().GetMask(); }
    IZAVImageEditHDRCpp* GetHDR() override { return Edit().GetHDR(); }
    IZAVImageEditDrawCpp* GetDraw() override { return Edit().GetDraw(); }
    IZAVImageEditClipboardCpp* GetClipboard() override { return Edit().GetClipboard(); }
    IZAVImageEditFilterCpp* GetFilter() override { return Edit().GetFilter(); }
    // The edit object reads the file's information into its image and then answers with
    // GetImageInfo. As a side effect, the held image information changes.
    CZAVPtr<IZAVNameVariantPairsSp> GetFileInfoFromFile(const std::string& fileName, int format) override
    {
        return Edit().GetFileInfoFromFile(fileName, format);
    }
    // The edit object ignores mode. A request that is not an IZAVWebRequestSp reaches the loader
    // as null.
    void LoadFromWebRequest(IZAVUnknownSp* request, const std::string& url, int format, int mode) override
    {
        Edit().LoadFromWebRequest(request, url, format, mode);
    }
    // The edit object reads the stream from its start, not from the current position, and decodes
    // the bytes from memory. A null stream or a short read throws.
    void LoadFromStream(IStream* stream, int format) override { Edit().LoadFromStream(stream, format); }
    // Records the saved byte count, clamped to INT32_MAX, which GetLastSaveResult then returns.
    // This applies to SaveToMemory and SaveToArray too.
    void SaveToFile(const std::string& fileName, int format) override { Edit().SaveToFile(fileName, format); }
    void SaveToMemory(void* data, int size, int format) override { Edit().SaveToMemory(data, size, format); }
    // The target array is emptied first. It stays empty when nothing is written.
    void SaveToArray(CZAVByteArray& data, int format) override { Edit().SaveToArray(data, format); }
    CZAVPtr<IZAVArrayByteSp> SaveToByteArray(int format) override { return Edit().SaveToByteArray(format); }
    // The edit object clamps a 64-bit size to INT32_MAX, so a very large buffer size reads as
    // 2147483647.
    int GetSaveBufferSize() override { return Edit().GetSaveBufferSize(); }
    // The handle is created against the screen's device context. Ownership passes to the caller.
    HGLOBAL CreateDIB() override { return Edit().CreateDIB(); }
    // Writes the saved bytes in one Write call and throws "Error writing stream!" on failure or a
    // short write. The last save result is left as it was.
    void SaveToStream(IStream* stream, int format) override { Edit().SaveToStream(stream, format); }
    void SaveMultipageToFile(IZAVArrayObjectSp* list, const std::string& fileName, int format, int flag) override
    {
        Edit().SaveMultipageToFile(list, fileName, format, flag);
    }
    void SaveMultipageToMem(IZAVArrayObjectSp* list, void* data, int size, int format) override
    {
        Edit().SaveMultipageToMem(list, data, size, format);
    }
    void SaveMultipageToArray(IZAVArrayObjectSp* list, CZAVByteArray& data, int format) override
    {
        Edit().SaveMultipageToArray(list, data, format);
    }
    CZAVPtr<IZAVArrayByteSp> SaveMultipageToByteArray(IZAVArrayObjectSp* list, int format) override
    {
        return Edit().SaveMultipageToByteArray(list, format);
    }
    // The options string is ignored. The result is the id assigned when the plug-in is bound, and
    // a failed bind throws with the plug-in list's last error text.
    int AddImportExportDll(const std::string& path, const std::string& options) override
    {
        return Edit().AddImportExportDll(path, options);
    }
    // Reaches the drawer through DrawImageSection, with the arguments in the same order.
    int DrawImageSection2(HDC dc, int x, int y, int width, int height, int unit, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight) override
    {
        return Edit().DrawImageSection2(dc, x, y, width, height, unit, sourceX, sourceY, sourceWidth, sourceHeight);
    }
    // Here unit comes before the position. The edit object moves it after width and height when
    // calling the drawer.
    int DrawImage(HDC dc, int unit, int x, int y, int width, int height) override
    {
        return Edit().DrawImage(dc, unit, x, y, width, height);
    }
    // The drawer receives keepProportions as a bool (any nonzero value is true), and alignment
    // before sizeMode.
    int DrawImageEx(HDC dc, int unit, int x, int y, int width, int height, int sizeMode, int alignment,
                    int keepProportions) override
    {
        return Edit().DrawImageEx(dc, unit, x, y, width, height, sizeMode, alignment, keepProportions);
    }
    int GetImageWord() override { return Edit().GetImageWord(); }
    // Returns null when there is no image. When useHeld is nonzero and a picture is already held,
    // that held picture is returned. Otherwise a new bitmap picture is made that owns its bitmap.
    IPicture* CreateOlePicture(int useHeld) override { return Edit().CreateOlePicture(useHeld); }
    void CreateFromOlePicture(IPicture* picture) override { Edit().CreateFromOlePicture(picture); }
    int GetUseAdvancedImgProc() override { return Edit().GetUseAdvancedImgProc(); }
    void SetUseAdvancedImgProc(int use) override { Edit().SetUseAdvancedImgProc(use); }
    int GetImageWord2() override { return Edit().GetImageWord2(); }
    int SetImageWord2(int value) override { return Edit().SetImageWord2(value); }
    int CreateLike(IZAVImageEditSp* source, int width, int height, zavBitsPerPixel bitsPerPixel) override
    {
        return Edit().CreateLike(source, width, height, bitsPerPixel);
    }
    void CreateFromDC(HDC dc, int x, int y, int width, int height) override
    {
        Edit().CreateFromDC(dc, x, y, width, height);
    }
    void CreateFromSafeArray(VARIANT* data, int width, int height, zavBitsPerPixel bitsPerPixel) override
    {
        Edit().CreateFromSafeArray(data, width, height, bitsPerPixel);
    }
    void CreateFromDib(HGLOBAL dib) override { Edit().CreateFromDib(dib); }
    void CreateHistogramImage(CZAVInt32Array& values, int height) override
    {
        Edit().CreateHistogramImage(values, height);
    }
    CZAVPtr<IZAVImageEditSp> Clone(int withPixels) override { return Edit().Clone(withPixels); }
    CZAVPtr<IZAVImageEditSp> Clone() override { return Edit().Clone(); }
    void GetImageDataAsVariant(VARIANT* data) override { Edit().GetImageDataAsVariant(data); }
    int GetOverlayMode() override { return Edit().GetOverlayMode(); }
    int SetOverlayMode(int mode) override { return Edit().SetOverlayMode(mode); }
    void CompositePsdLayers(IZAVArrayObjectSp* layers) override { Edit().CompositePsdLayers(layers); }
    void OverlayBlended(IZAVImageEditSp* overlay, int x, int y, double opacity, int fast) override
    {
        Edit().OverlayBlended(overlay, x, y, opacity, fast);
    }
    void OverlayTransparentColor(IZAVImageEditSp* overlay, int x, int y, COLORREF color) override
    {
        Edit().OverlayTransparentColor(overlay, x, y, color);
    }
    void OverlayWithOpacity(IZAVImageEditSp* overlay, int x, int y, double opacity, int fast,
                            COLORREF transparent) override
    {
        Edit().OverlayWithOpacity(overlay, x, y, opacity, fast, transparent);
    }
    void OverlayWithMask(IZAVImageEditSp* overlay, IZAVImageEditSp* mask, int x, int y) override
    {
        Edit().OverlayWithMask(overlay, mask, x, y);
    }
    int GetPageCountFromFile(const std::string& fileName) override { return Edit().GetPageCountFromFile(fileName); }
    int GetPageCountFromMem(const void* data, int size) override { return Edit().GetPageCountFromMem(data, size); }
    int GetImageWord3() override { return Edit().GetImageWord3(); }
    void SetImageWord3(int value) override { Edit().SetImageWord3(value); }
    int GetImageOption1() override { return Edit().GetImageOption1(); }
    int SetImageOption1(int value) override { return Edit().SetImageOption1(value); }
    int GetImageOption2() override { return Edit().GetImageOption2(); }
    int SetImageOption2(int value) override { return Edit().SetImageOption2(value); }
    int GetImageOption3() override { return Edit().GetImageOption3(); }
    int SetImageOption3(int value) override { return Edit().SetImageOption3(value); }
    CZAVPtr<IZAVNameVariantPairsSp> GetImageInfo() override { return Edit().GetImageInfo(); }
    CZAVInt32Array GetCurveTable(CZAVInt32Array& points, int mode) override
    {
        return Edit().GetCurveTable(points, mode);
    }
    // The value is 0 after a save that threw, because each recording save resets it before saving.
    int GetLastSaveResult() override { return Edit().GetLastSaveResult(); }
    CZAVPtr<IZAVAdvancedImgProcSp> CreateAdvancedImgProc() override { return Edit().CreateAdvancedImgProc(); }
    std::string GetImageText() override { return Edit().GetImageText(); }
    // Passes the output's address, so the edit object's output pointer is never null on this path.
    void SaveToFile(const std::string& fileName, int format, CFileOutput& output) override
    {
        Edit().SaveToFile(fileName, format, &output);
    }

protected:
    // Protected so that no caller can delete the object through this view. The reference count
    // ends its life.
    ~IZAVImageEditSpImpl() = default;

private:
    using TZAVImageEditSharedForwarding<TZAVSpView<T, IZAVImageEditSp>>::Edit;
};

// One object whose four views all share the reference count from CZAVRefCountBase. The
// implementation for each view comes from its IZAV...SpImpl base, and every view reaches the same
// m_edit.
class CZAVImageEditSp final : public CZAVRefCountBase<CZAVImageEditSp>,
                              public IZAVObjectSpImpl<CZAVImageEditSp>,
                              public IZAVImageEditSpImpl<CZAVImageEditSp>,
                              public IZAVViewLayerSpImpl<CZAVImageEditSp>,
                              public IZAVImageStandardSpImpl<CZAVImageEditSp> {
public:
    // Hands the edit object its owner before any view is used. The edit object needs this owner to
    // give out the object's views.
    CZAVImageEditSp() { m_edit.SetOwner(this); }

    // Maps an interface id to the matching view of this object.
    void* GetInterfaceView(int32_t id);
    // The object view's implementation: the embedded CZAVImageEdit.
    void* GetPayload() { return &m_edit; }

private:
    // The friend declaration lets the count base run the private destructor when the count drops.
    friend class CZAVRefCountBase<CZAVImageEditSp>;
    // Private, so the object can be neither built on the stack nor deleted directly.
    ~CZAVImageEditSp() = default;

    // The edit object that every view forwards to. It lives exactly as long as this object.
    CZAVImageEdit m_edit;
};

}  // namespace ZAV
