#pragma once

#include "store.h"
#include "summary.h"

// Reading a store from start to end, leaving nothing behind in its folder.
namespace report {

struct Counted {
    Summary summary;
    QString problem; // the store could not be read: one line saying why
};

// Opens the store, counts what `filter` selects and closes it again.
//
// An SQLite file in WAL mode that no program has open (no -wal file beside
// it) is read as unchanging, so that no -wal or -shm file is made; should a
// writer open it meanwhile (its -wal appears, or the file changes), it is read
// again the ordinary read-only way, the writer's files being there by then.
Counted countStore(const StoreAddress& address, const Filter& filter);

} // namespace report
