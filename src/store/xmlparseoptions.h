#pragma once

// How the program reads its XML files, spelled without Qt for the command line's early reading.

#include <pugixml.hpp>

namespace tavistra {

// How the program parses its XML files. Line breaks inside texts are kept as they are (the editors write
// CR LF); comments, the declaration and processing instructions are kept so that a file saves back as it
// came. A text made only of blanks or line breaks is kept when it is the element's only content (the
// indentation between elements is not).
inline constexpr unsigned kXmlParseOptions =
    (pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
     pugi::parse_doctype | pugi::parse_ws_pcdata_single) &
    ~pugi::parse_eol;

// The bytes of a file's start that decide its encoding (a byte order mark, or the declaration's).
inline constexpr int kXmlHeadSize = 256;

} // namespace tavistra
