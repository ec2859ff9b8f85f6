#include "store/userdata.h"

namespace tavistra {

void UserData::load() {
    prepareFolders();
    loadPreferences();
    loadIndex();
}

} // namespace tavistra
