// Which form of the client data set's packet a ".cds" or ".xml" goods file holds. The program
// reads and writes the XML packet only; the binary packet of the Windows tool is refused with a
// message before anything is changed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace goods::files {

enum class PacketForm {
    Xml,     // markup, after an optional UTF-8 signature and blanks
    Binary,  // the binary packet's signature 96 19 E0 BD
    Other,   // empty, or anything else
};

PacketForm DetectPacketForm(std::string_view head);

// False with the build's message in *error when the file cannot be read or holds the binary
// packet; true for anything else (the packet reader judges the rest).
bool CheckPacketFile(const std::filesystem::path& path, std::string* error);

}  // namespace goods::files
