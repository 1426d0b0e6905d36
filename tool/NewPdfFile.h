// The closing save of the commands that make a new PDF document.
#pragma once

#include "foundation/files/LogFile.h"
#include "foundation/text/String.h"
#include "interfaces/ZAVPdfInterfaces.h"

namespace ZAV {

// Logs "Save PDF to '%s' ..." with fileName (requestedName made unique
// when the command started), saves, and logs "ok.". The document never
// replaces a file: when another job or the user took the name meanwhile,
// it goes under the next free number of requestedName and the log says
// where.
void SaveNewPdf(IZAVPdfDocumentSp* document, const String& requestedName, const String& fileName, CLogFile& log);

}  // namespace ZAV
