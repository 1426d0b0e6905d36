#include "tool/DocumentLog.h"

#include "interfaces/ZAVPdfDocument.h"

#include "foundation/text/String.h"
#include "pdf/objects/PDFTextString.h"

namespace ZAV {

void LoadLogged(IZAVPdfDocumentSp* document, const std::string& documentName, CLogFile& log)
{
    String line;
    line.Format("Loading PDF '%s'", documentName.c_str());
    log.LogWrite(line.GetText(), false);
    document->Load(documentName);
    log.LogWrite("ok.", true);
}

void LogDocumentSummary(IZAVPdfDocumentSp* document, CLogFile& log)
{
    String line;
    line.Format("%s:", document->GetFileName().c_str());
    log.LogWrite(line.GetText(), true);
    IZAVPdfDocumentInfoCpp* info = document->GetDocumentInfo();
    // The entries read from the file are text strings as the file holds
    // them (UTF-16 behind its mark, or PDFDocEncoding): the log gets their
    // characters. The program's own texts are UTF-8 already.
    using ZAVPDF::PdfTextStringText;
    const struct {
        const char* label;
        std::string value;
    } entries[] = {
        {"Title", PdfTextStringText(info->GetTitle())},
        {"SavedBy", info->GetSavedBy()},
        {"Producer", PdfTextStringText(info->GetProducer())},
        {"PdfVersion", info->GetPdfVersion()},
        {"ModDate", PdfTextStringText(info->GetModDate())},
        {"Creator", PdfTextStringText(info->GetCreator())},
        {"CreationDate", PdfTextStringText(info->GetCreationDate())},
    };
    for (const auto& entry : entries) {
        if (entry.value.empty())
            continue;
        line.Format("\t%s - '%s'", entry.label, entry.value.c_str());
        log.LogWrite(line.GetText(), true);
    }
    line.Format("Pages: %d", document->GetPageCount());
    log.LogWrite(line.GetText(), true);
}

}  // namespace ZAV
