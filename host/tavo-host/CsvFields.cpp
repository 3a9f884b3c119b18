/*
 * Splits one CSV row character by character: each double quote toggles the quoted state, and a
 * doubled quote inside quotes becomes one quote.
 */
#include "CsvFields.h"

namespace tavo::host {

std::vector<std::string> CsvFields(std::string_view row, char separator) {
    // Starts with one empty field, so an empty row gives one empty field and a trailing separator
    // gives an empty last field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t at = 0; at < row.size(); ++at) {
        const char c = row[at];
        if (quoted && c == '"' && at + 1 < row.size() && row[at + 1] == '"') {
            fields.back() += '"';
            ++at;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace tavo::host
