/*
 * Tells the packet forms apart by the first bytes alone, so Xml only means that the first
 * character after blanks is "<", not that the markup is valid.
 */
#include "packet_form.h"

namespace goods::files {

PacketForm DetectPacketForm(std::string_view head) {
    // substr shortens to what is there, so a short or empty head simply compares unequal.
    if (head.substr(0, 4) == "\x96\x19\xE0\xBD") return PacketForm::Binary;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' ||
                             head.front() == '\n'))
        head.remove_prefix(1);
    return !head.empty() && head.front() == '<' ? PacketForm::Xml : PacketForm::Other;
}

}  // namespace goods::files
