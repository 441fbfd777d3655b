// The empty table templates: "goods.cds" and "goodstmp.cds" in the folder EmptyDB beside the
// programs, copied into the working folder when the table's file is missing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace goods {

inline constexpr const char* kTemplateFolder = "EmptyDB";
// Its own name: goods_prepare.h has kGoodsFile, the register's binary image.
inline constexpr const char* kGoodsTableFile = "goods.cds";
inline constexpr const char* kGoodsTmpFile = "goodstmp.cds";

// Copies both templates of program_dir/EmptyDB into work_dir, overwriting, and logs one line a
// file: "Copy goods.cds to <work_dir>/goods.cds" (".../goodstmp.cds" for the second), or on
// failure "Ошибка Copy goods.cds to <work_dir>/..." ("Помилка ..."). A failed copy is only
// logged. Returns the number of files copied.
int GetEmptyDB(const std::filesystem::path& program_dir, const std::filesystem::path& work_dir,
               const std::function<void(const std::string&)>& log);

}  // namespace goods
