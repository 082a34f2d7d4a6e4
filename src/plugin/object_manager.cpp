#include "src/plugin/object_manager.h"

#include <utility>

#include "src/plugin/blank_class.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/plugin_blank.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"

namespace pt::plugin {

namespace {

std::unique_ptr<tObjectManager> TheObjectManager;

template <class T>
std::unique_ptr<tInternalClass> MakeProxy(pt_handle handle) {
    return std::make_unique<T>(handle);
}

// Frees an object; what its destructor raises goes no further.
void FreeGuarded(std::unique_ptr<tInternalClass> object) noexcept {
    try {
        object.reset();
    } catch (...) {
        LogCaughtException("freeing an object");
    }
}

}  // namespace

tObjectManager::~tObjectManager() { FreeAll(); }

void tObjectManager::FreeAll() {
    // An object's destructor may talk to the host, which may re-enter the plug-in and
    // register or destroy entries: take one entry at a time from the front.
    while (!Items.empty()) FreeGuarded(Detach(0));
    while (!Doomed.empty()) {
        std::unique_ptr<tInternalClass> object = std::move(Doomed.front());
        Doomed.erase(Doomed.begin());
        FreeGuarded(std::move(object));
    }
}

tObjectManagerItem* tObjectManager::FindItem(pt_handle handle, std::ptrdiff_t& index) {
    index = -1;
    if (handle == 0) return nullptr;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Handle == handle) {
            index = std::ptrdiff_t(i);
            return &Items[i];
        }
    }
    return nullptr;
}

tObjectManagerItem* tObjectManager::FindItem(pt_handle handle) {
    std::ptrdiff_t index;
    return FindItem(handle, index);
}

tInternalClass* tObjectManager::Peek(pt_handle handle) {
    tObjectManagerItem* item = FindItem(handle);
    return item ? item->Object.get() : nullptr;
}

tInternalClass* tObjectManager::FindObject(pt_handle handle) {
    tInternalClass* object = Peek(handle);
    if (object && Innermost) Innermost->Hold(object);
    return object;
}

tInternalClass* tObjectManager::GetOrCreate(pt_handle handle, std::int32_t kind, tFactory factory) {
    if (handle == 0) return nullptr;
    if (tInternalClass* found = FindObject(handle)) return found;
    std::unique_ptr<tInternalClass> object = factory(handle);
    tInternalClass* raw = object.get();
    Items.push_back(tObjectManagerItem{kind, handle, std::move(object)});
    if (Innermost) Innermost->Hold(raw);
    return raw;
}

tInternalClass* tObjectManager::GetCallProxy(pt_handle handle) {
    return GetOrCreate(handle, OBJ_CALL, &MakeProxy<tRMTCall>);
}

tInternalClass* tObjectManager::GetConnectionProxy(pt_handle handle) {
    return GetOrCreate(handle, OBJ_CONNECTION, &MakeProxy<tRMTConn>);
}

tInternalClass* tObjectManager::GetSessionProxy(pt_handle handle) {
    return GetOrCreate(handle, OBJ_SESSION, &MakeProxy<tRMTSession>);
}

pt_handle tObjectManager::MintReference() {
    for (;;) {
        const pt_handle reference = NextReference++;
        if (reference != 0 && FindItem(reference) == nullptr) return reference;
    }
}

tPluginBlank* tObjectManager::CreateBlank(const tBlankClass& blank_class, pt_handle host_handle,
                                          pt_handle session_handle, std::int32_t key_low,
                                          std::int32_t key_high, std::span<const std::uint8_t> data) {
    std::unique_ptr<tPluginBlank> blank = blank_class.Create(host_handle, session_handle, key_low, key_high);
    if (!blank) return nullptr;
    if (key_low == -1 && key_high == -1) return nullptr;
    std::int32_t load_code = 0;
    if (!blank->LoadData(data, &load_code)) return nullptr;

    const pt_handle reference = MintReference();
    blank->Reference_ = reference;
    tPluginBlank* raw = blank.get();
    Items.push_back(tObjectManagerItem{OBJ_BLANK, reference, std::move(blank)});
    // OnCreated talks to the host, which may destroy the blank meanwhile.
    tOperationScope announcing(raw);
    try {
        raw->OnCreated(!data.empty());
        if (raw->Destroyed()) return nullptr;
        raw->SetTariffKeyCache(-1, -1);
    } catch (...) {
        if (!raw->Destroyed()) RemoveAndFree(reference);
        throw;
    }
    return raw;
}

std::unique_ptr<tInternalClass> tObjectManager::Detach(std::size_t index) {
    std::unique_ptr<tInternalClass> object = std::move(Items[index].Object);
    Items.erase(Items.begin() + std::ptrdiff_t(index));
    return object;
}

bool tObjectManager::RemoveItem(pt_handle handle) {
    std::ptrdiff_t index;
    if (!FindItem(handle, index)) return false;
    // The entry goes, its object stays alive with whoever holds it.
    static_cast<void>(Detach(std::size_t(index)).release());
    return true;
}

bool tObjectManager::RemoveAndFree(pt_handle handle) {
    std::ptrdiff_t index;
    if (!FindItem(handle, index)) return false;
    DestroyEntry(std::size_t(index));
    return true;
}

void tObjectManager::Close() {
    Closed = true;
    // A destroyed object's hook may register or destroy entries: one at a time from the front.
    while (!Items.empty()) DestroyEntry(0);
}

void tObjectManager::DestroyEntry(std::size_t index) {
    std::unique_ptr<tInternalClass> object = Detach(index);
    // Its hook runs as its last ordinary operation: what it tells the host (the form hidden)
    // still goes.
    object->OnHostDestroyed();
    object->DestroyedByHost = true;
    // The hook may have ended the last operation that used it: count again.
    if (object->BusyCount > 0) Doomed.push_back(std::move(object));
    else FreeGuarded(std::move(object));
}

void tObjectManager::Retain(tInternalClass* object) { object->MarkBusy(); }

void tObjectManager::Release(tInternalClass* object) {
    object->UnmarkBusy();
    if (object->BusyCount > 0 || !object->Destroyed()) return;
    for (std::size_t i = 0; i < Doomed.size(); ++i) {
        if (Doomed[i].get() == object) {
            std::unique_ptr<tInternalClass> last = std::move(Doomed[i]);
            Doomed.erase(Doomed.begin() + std::ptrdiff_t(i));
            FreeGuarded(std::move(last));
            return;
        }
    }
}

bool tObjectManager::RefusesRequest(pt_handle handle) const {
    if (Innermost && Innermost->Subject() && Innermost->Subject()->Destroyed()) return true;
    if (handle == 0) return false;
    for (const auto& object : Doomed)
        if (object->Handle == handle) return true;
    return false;
}

void tObjectManager::Forget(const tInternalClass* object) {
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Object.get() == object) {
            // The object is being freed by its owner already.
            static_cast<void>(Items[i].Object.release());
            Items.erase(Items.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

tObjectManager* GetObjectManager() { return TheObjectManager.get(); }

void CreateObjectManager() {
    FreeObjectManager();
    TheObjectManager = std::make_unique<tObjectManager>();
}

void FreeObjectManager() {
    if (!TheObjectManager) return;
    // Objects are freed while the manager is still reachable, so that their destructors and
    // the requests they send find it as during normal work.
    TheObjectManager->FreeAll();
    TheObjectManager.reset();
}

}  // namespace pt::plugin
