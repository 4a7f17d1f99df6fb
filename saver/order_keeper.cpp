/*
 * Decides at construction whether this run remembers its order; only then are the items
 * fingerprinted and the settings key opened. Restore and Save act only when the key is open.
 */
#include "saver/order_keeper.h"

#include "common/debug_output.h"
#include "show/order_memory.h"

namespace saver {

OrderKeeper::OrderKeeper(const RunConfig& run) {
    const package::Package& p = run.shown;
    displayOrder_ = p.Trailer.DisplayOrder;
    itemCount_ = int(p.ItemInfos.size());
    if (!show::RemembersOrder(displayOrder_, run.settings.startAfresh, run.settings.resumeSequential,
                              run.mode.StandaloneMode))
        return;
    fingerprint_ = show::ItemsFingerprint(p.ItemInfos);
    store_ = win::RegistryStore::Create(HKEY_CURRENT_USER, settings::SettingsKeyPath(p.Strings.Title));
    if (!store_) common::DebugOutput("the show's place is not kept: the settings key cannot be opened");
}

void OrderKeeper::Restore(show::ItemOrder& order) const {
    if (!store_) return;
    if (std::optional<show::OrderResume> resume =
            show::ReadOrderResume(*store_, fingerprint_, itemCount_, displayOrder_))
        order.Resume(*resume);
}

void OrderKeeper::Save(const show::ItemOrder& order) {
    if (store_) show::WriteOrderResume(*store_, fingerprint_, displayOrder_, order.Remembered());
}

}  // namespace saver
