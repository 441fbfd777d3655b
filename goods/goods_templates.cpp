/*
 * Copies the two template tables into the working folder one after the other, each read whole into
 * memory and then written atomically. A failure with one file does not keep the other from being
 * tried.
 */
#include "goods_templates.h"

#include <fstream>
#include <iterator>

#include "atomic_file.h"
#include "window_messages.h"

namespace goods {

int GetEmptyDB(const std::filesystem::path& program_dir, const std::filesystem::path& work_dir,
               const std::function<void(const std::string&)>& log) {
    int copied = 0;
    for (const char* file : {kGoodsTableFile, kGoodsTmpFile}) {
        const std::filesystem::path target = work_dir / file;
        std::ifstream in(program_dir / kTemplateFolder / file, std::ios::binary);
        std::string data;
        bool ok = false;
        if (in) {
            data.assign(std::istreambuf_iterator<char>(in), {});
            // A template that cannot be opened never gets here, and a read error stops before the
            // write, so in both cases the target keeps its content.
            ok = !in.bad() && ecr::WriteFileAtomic(target, data);
        }
        // Both lines name goods.cds in their middle part, as the program always logged them.
        std::string line;
        if (ok) {
            line = "Copy goods.cds to " + target.string();
            ++copied;
        } else {
            line = std::string(texts::WText(texts::WMsg::Error)) + " Copy goods.cds to " +
                   target.string();
        }
        if (log) log(line);
    }
    return copied;
}

}  // namespace goods
