#include "Sondravex/io/LoadLines.h"

#include <charconv>
#include <cstddef>
#include <locale>
#include <sstream>

namespace {

// Vertical tab and form feed are deliberately not blanks here.
constexpr const char* kBlanks = " \t\r\n";
constexpr const char* kSeparator = "::";

// "%.15g" in the "C" locale whatever the process locale is: std::to_chars is
// specified as printf in the default locale, so a caller's setlocale cannot turn
// the decimal point into a comma.
std::string formatNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

}  // namespace

bool isCommentLine(const std::string& line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    return first != std::string::npos && line[first] == '#';
}

std::vector<double> parseVector(const std::string& line, const std::string& marker) {
    std::vector<double> values;
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return values;
    std::string text = line.substr(at + marker.size());
    const std::size_t end = text.find(kSeparator);
    if (end != std::string::npos)
        text.resize(end);
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    while (in >> value)
        values.push_back(value);
    return values;
}

std::string parseLoadName(const std::string& line) {
    if (line.size() < 2)
        return {};
    const std::size_t at = line.rfind(kSeparator);
    if (at == std::string::npos)
        return {};
    const std::string text = line.substr(at + 2);
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    std::istringstream in(text.substr(first, last - first + 1));
    in.imbue(std::locale::classic());
    std::string name, second;
    if (!(in >> name))
        return {};
    if (in >> second)
        name += ' ' + second;
    return name;
}

std::string replaceVector(const std::string& line, const std::string& kind, const std::vector<double>& values) {
    const std::string marker = "/" + kind + "/";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return line;
    // The tail starts at the "::" that ends the numbers, the one parseVector
    // stops at: a "::" standing before the marker would write the old numbers a
    // second time.
    const std::size_t tail = line.find(kSeparator, at + marker.size());
    if (tail == std::string::npos)
        return line;
    std::string numbers;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0)
            numbers += ' ';
        numbers += formatNumber(values[k]);
    }
    return line.substr(0, at) + marker + " " + numbers + " " + line.substr(tail);
}
