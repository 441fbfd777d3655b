// The goods-base profile: the working folder's goods table file "goods.cds", copied byte for
// byte into the register's profile archive and back; a load keeps the table it replaces as
// "goods.old".
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "profile_archive.h"
#include "profile_feedback.h"
#include "zip_store.h"

namespace profiles {

inline constexpr std::string_view kGoodsFile = "goods.cds";
inline constexpr std::string_view kGoodsBackup = "goods.old";

// The goods table's switches: off writes the table back to its file and lets go of it
// (bt_DataOffClick), on opens it again (bt_dataonClick). Once off has let go of the table, on
// runs before the operation returns, whatever happened. An off that returns false could not
// write the table (it said why) and kept it open: the operation ends there, on does not run.
struct GoodsTable {
    std::function<bool()> off;
    std::function<void()> on;
};

// Copies "goods.cds" of the working folder into the archive of the board serial. True when
// the archive was written; only then is the saved message logged.
bool SaveGoodsProfile(const std::filesystem::path& working_folder, std::string_view board_serial,
                      std::string_view caption, const GoodsTable& table, Feedback& fb,
                      std::filesystem::path* archive = nullptr, const ZipLimits& limits = {});

// Makes the archive's "goods.cds" the working table, keeping the old one as "goods.old".
// Loaded only when the new table is in place; a failed backup or copy leaves the old table
// as the working one.
LoadStatus LoadGoodsProfile(const std::filesystem::path& working_folder,
                            const std::filesystem::path& archive, std::string_view caption,
                            const GoodsTable& table, Feedback& fb, const ZipLimits& limits = {});

}  // namespace profiles
