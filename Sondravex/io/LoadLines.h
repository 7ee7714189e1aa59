#pragma once
// Load lines: the caller's text lines that describe one load each. Only four
// things in such a line are read or written here: whether it is a comment, the
// marker ("/Point/", "/Distributed/"), the numbers after the marker and the load
// name after "::". Everything else is carried along untouched, byte for byte.
// None of these functions fails on any content: a line of unexpected shape
// gives an empty result or comes back unchanged.

#include <string>
#include <vector>

// True when the first character that is not a blank (" \t\r\n") is '#'.
// An empty line, or one of blanks only, is no comment.
bool isCommentLine(const std::string& line);

// The numbers after the first occurrence of marker, up to the first "::" after
// it, read in the classic locale until the first token that is not a number.
std::vector<double> parseVector(const std::string& line, const std::string& marker);

// The text after the line's last "::", reduced to its first word, or to its
// first two words joined by one blank.
std::string parseLoadName(const std::string& line);

// The line with everything between the marker "/" + kind + "/" and the first
// "::" after it replaced by the values ("%.15g", single blanks); unchanged when
// the marker or that "::" is missing.
std::string replaceVector(const std::string& line, const std::string& kind, const std::vector<double>& values);
