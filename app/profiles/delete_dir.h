// Removing a folder with everything in it, for the temporary folders of the profile work.
#pragma once

#include <filesystem>

#include "profile_feedback.h"

namespace profiles {

// Removes the folder and its contents. Links are removed as links: nothing they point to is
// entered or touched, and a link given as the folder itself is only unlinked. Read-only
// entries are removed too. An entry that cannot be removed is reported ("Не удается удалить"
// and its path, error dialog) and the removal goes on. True when the folder is gone.
bool DeleteDir(const std::filesystem::path& dir, Feedback& fb);

}  // namespace profiles
