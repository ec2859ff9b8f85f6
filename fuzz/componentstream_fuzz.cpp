// Feeds arbitrary bytes to every reader of the component stream. A read either succeeds or raises a
// read error; what was read must write back and read again to the same content.
#include "store/componentstream.h"
#include "store/contacts.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "update/updatedescription.h"

#include <cstdlib>

namespace {

template <class Store> void check(QByteArrayView data) {
    Store store;
    try {
        store.read(data, QStringLiteral("fuzz"));
    } catch (const tavistra::StreamReadError&) {
        return;
    }
    QByteArray written;
    try {
        written = store.write();
    } catch (const tavistra::Error&) {
        return; // a component name too long or outside the code page cannot be written back
    }
    Store again;
    again.read(written, QStringLiteral("fuzz (written)"));
    if (!(again.Items == store.Items) || again.Name != store.Name)
        std::abort();
}

template <> void check<tavistra::TvrServer>(QByteArrayView data) {
    tavistra::TvrServer server;
    try {
        server.read(data, QStringLiteral("fuzz"));
    } catch (const tavistra::StreamReadError&) {
        return;
    }
    tavistra::TvrServer again;
    again.read(server.write(), QStringLiteral("fuzz (written)"));
    if (!(again == server))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArrayView data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    check<tavistra::TInspections>(data);
    check<tavistra::TzvConfig>(data);
    check<tavistra::TzvContacts>(data);
    check<tavistra::TvrServer>(data);
    return 0;
}
