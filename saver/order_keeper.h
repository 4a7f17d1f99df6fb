#pragma once
// Keeps the show's place in the order between runs: reads it from the screen saver's settings key
// before the first choice and writes it back after every item, so that even a run that ends
// without a close (a shutdown, a killed process) leaves the next run the right place.

#include <optional>
#include <string>

#include "saver/run_config.h"
#include "show/item_order.h"
#include "win/registry_store.h"

namespace saver {

class OrderKeeper {
public:
    // Does nothing at all for a run that does not remember its order (see show::RemembersOrder).
    explicit OrderKeeper(const RunConfig& run);

    // Before the show starts: the previous run's place, when it fits this package and order.
    void Restore(show::ItemOrder& order) const;
    // After an item went on screen and the next one is chosen.
    void Save(const show::ItemOrder& order);

private:
    std::optional<win::RegistryStore> store_;
    std::string fingerprint_;
    int displayOrder_ = 0;
    int itemCount_ = 0;
};

}  // namespace saver
