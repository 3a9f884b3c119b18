#pragma once
// The fields of one row of a CSV export, as spreadsheets and HMI engineering
// tools write them: separated by one character (a comma, or a semicolon
// where the comma is the decimal mark, or a tab), a field in double quotes
// may hold the separator and "" for a quote.

#include <string>
#include <string_view>
#include <vector>

namespace tavo::host {

std::vector<std::string> CsvFields(std::string_view row, char separator);

}  // namespace tavo::host
