/*
 * Holds the export formats, EDF then CSV, as objects built on first use that live for the whole
 * program. A format is found by its name, ignoring case, or by the extension a file name ends
 * with.
 */
#include "export/ExportFormat.h"

#include "export/CsvFormat.h"
#include "export/EdfFormat.h"
#include "platform/Utf8Text.h"

#include <array>

namespace exports {

namespace {

const std::array<const IExportFormat*, 2>& Formats() {
    static const CEdfFormat edf;
    static const CCsvFormat csv;
    static const std::array<const IExportFormat*, 2> formats{&edf, &csv};
    return formats;
}

} // namespace

const IExportFormat* FindExportFormat(std::string_view name) {
    for (const IExportFormat* format : Formats())
        if (platform::EqualsNoCase(format->Name(), name))
            return format;
    return nullptr;
}

const IExportFormat* FormatForFileName(std::string_view fileName) {
    for (const IExportFormat* format : Formats()) {
        const std::string_view extension = format->Extension();
        // A name that is only the extension matches no format.
        if (fileName.size() > extension.size() && platform::EndsWithNoCase(fileName, extension))
            return format;
    }
    return nullptr;
}

} // namespace exports
