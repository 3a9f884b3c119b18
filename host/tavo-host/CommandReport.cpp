#include "CommandReport.h"

namespace tavo::host {

void WriteReport(std::FILE* out, OutputMode mode, const CommandReport& report) {
    if (mode == OutputMode::Json) {
        nlohmann::ordered_json object = {{"command", report.command}, {"ok", report.ok}};
        object.update(report.fields);
        // Panel texts need not be UTF-8: such bytes become U+FFFD rather than an exception.
        const std::string line = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::fprintf(out, "%s\n", line.c_str());
    } else if (!report.text.empty()) {
        std::fputs(report.text.c_str(), out);
        if (report.text.back() != '\n') {
            std::fputc('\n', out);
        }
    }
    std::fflush(out);
}

nlohmann::ordered_json ErrorJson(std::int32_t code, const std::string& text) {
    return {{"code", code}, {"text", text}};
}

}  // namespace tavo::host
