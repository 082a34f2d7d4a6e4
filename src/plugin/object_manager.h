// The registry that turns a host handle into the plug-in object standing for it: proxies
// of calls, connections and sessions made on first use, and blanks made when the host asks
// for one. It owns every object it registers; the host decides when each one dies, and
// object_lifetime.h says when it is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "include/pt_plugin.h"
#include "src/plugin/internal_class.h"
#include "src/plugin/object_lifetime.h"

namespace pt::plugin {

class tBlankClass;
class tPluginBlank;

struct tObjectManagerItem {
    std::int32_t Kind = 0;  // OBJ_CALL, OBJ_CONNECTION, OBJ_BLANK, OBJ_SESSION
    pt_handle Handle = 0;   // the host handle; for a blank, the blank's own reference
    std::unique_ptr<tInternalClass> Object;
};

class tObjectManager {
public:
    tObjectManager() = default;
    ~tObjectManager();
    tObjectManager(const tObjectManager&) = delete;
    tObjectManager& operator=(const tObjectManager&) = delete;

    // The first entry registered under `handle`, or nil (also for a nil handle); `index`
    // is its position or -1.
    tObjectManagerItem* FindItem(pt_handle handle, std::ptrdiff_t& index);
    tObjectManagerItem* FindItem(pt_handle handle);
    // The registered object of `handle`, held by the current operation (if any).
    tInternalClass* FindObject(pt_handle handle);
    // The same without holding it: for the frame's own checks.
    tInternalClass* Peek(pt_handle handle);

    // Get-or-create: an object already registered under the handle is returned whatever its
    // kind, so callers check the type they get. Nil handle: nil.
    tInternalClass* GetCallProxy(pt_handle handle);
    tInternalClass* GetConnectionProxy(pt_handle handle);
    tInternalClass* GetSessionProxy(pt_handle handle);

    // Makes a blank of `blank_class`, loads the stored data (empty: a new blank), registers
    // it under a fresh reference and announces it. Nil when the key is (-1, -1) or the data
    // does not load. Raises what the blank raises; a blank that fails leaves no entry.
    tPluginBlank* CreateBlank(const tBlankClass& blank_class, pt_handle host_handle,
                              pt_handle session_handle, std::int32_t key_low,
                              std::int32_t key_high, std::span<const std::uint8_t> data);

    // Drops the entry, not its object: whoever calls it takes the object over.
    bool RemoveItem(pt_handle handle);
    // The host destroyed the object: drops the entry and frees the object, or marks it
    // Destroyed and keeps it until its last operation ends.
    bool RemoveAndFree(pt_handle handle);
    // Drops the entry that holds `object`, if any; an object being freed calls it.
    void Forget(const tInternalClass* object);

    std::size_t Count() const { return Items.size(); }
    // Frees every object still registered, first entry first, and every destroyed one.
    void FreeAll();
    // The host finalized the plug-in from inside a running operation: every registered object
    // is destroyed as if the host had destroyed it (one still in use lives on until its
    // operations end), and the manager itself is freed when the outermost operation ends.
    void Close();
    bool Closing() const { return Closed; }
    // Whether the manager was closing, once: the caller frees it now.
    bool EndClosing() { return std::exchange(Closed, false); }

    // ---- Lifetime (object_lifetime.h) ----
    // One more operation uses the object.
    void Retain(tInternalClass* object);
    // One operation less; a destroyed object whose last operation ended is freed.
    void Release(tInternalClass* object);
    // Whether a request about `handle` is to go unsent: the handle is a destroyed object's,
    // or the operation sending it lost its subject.
    bool RefusesRequest(pt_handle handle) const;
    std::size_t DestroyedCount() const { return Doomed.size(); }
    tOperationScope* CurrentScope() const { return Innermost; }

private:
    friend class tOperationScope;
    using tFactory = std::unique_ptr<tInternalClass> (*)(pt_handle);
    tInternalClass* GetOrCreate(pt_handle handle, std::int32_t kind, tFactory factory);
    pt_handle MintReference();
    std::unique_ptr<tInternalClass> Detach(std::size_t index);
    void DestroyEntry(std::size_t index);

    std::vector<tObjectManagerItem> Items;
    // Destroyed by the host, still used by an operation on the stack.
    std::vector<std::unique_ptr<tInternalClass>> Doomed;
    tOperationScope* Innermost = nullptr;
    pt_handle NextReference = kFirstReference;
    bool Closed = false;

    // Blank references are minted from a range of their own so that they rarely meet the
    // host's handles; a value already registered is skipped.
    static constexpr pt_handle kFirstReference = 0x5B000001u;
};

// The one object manager of an initialised plug-in, or nil.
tObjectManager* GetObjectManager();
// Replaces the object manager with a new, empty one (freeing an old one with its objects).
void CreateObjectManager();
// Frees the object manager with every object still registered.
void FreeObjectManager();

}  // namespace pt::plugin
