// Which form of the client data set's packet a ".cds" or ".xml" goods file holds.
#pragma once

#include <string_view>

namespace goods::files {

enum class PacketForm {
    Xml,     // markup, after an optional UTF-8 signature and blanks
    Binary,  // the binary packet's signature 96 19 E0 BD
    Other,   // empty, or anything else
};

PacketForm DetectPacketForm(std::string_view head);

}  // namespace goods::files
