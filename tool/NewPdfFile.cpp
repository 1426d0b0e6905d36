#include "tool/NewPdfFile.h"

#include "interfaces/ZAVPdfDocument.h"
#include "tool/OutputNames.h"

namespace ZAV {

void SaveNewPdf(IZAVPdfDocumentSp* document, const String& requestedName, const String& fileName, CLogFile& log)
{
    String line;
    line.Format("Save PDF to '%s' ...", fileName.GetText());
    log.LogWrite(line.GetText(), false);
    CZAVPtr<IZAVObjectSp> view = document->GetObjectSp();
    CZAVPdfDocument& implementation = *static_cast<CZAVPdfDocument*>(view->GetImplementation());
    // The name chosen first is tried first, then the numbers of the
    // requested name in their order.
    const std::string placed = implementation.SaveAsNewFile([&](int index) {
        return index == 0 ? fileName.ToStdString() : FreeNumberedFileName(requestedName, index - 1).ToStdString();
    });
    log.LogWrite("ok.", true);
    if (placed != fileName.ToStdString()) {
        line.Format("\t'%s' was taken meanwhile, saved as '%s'", fileName.GetText(), placed.c_str());
        log.LogWrite(line.GetText(), true);
    }
}

}  // namespace ZAV
