/*
 * Creates ground objects, places them on maps and ends them, passing them around by pool index.
 * The three Create methods take an element through NewObj, fill in the fields of their kind and
 * place it with Add; when placing fails, Destroy gives the element back. m_Index holds just the
 * objects Add placed, and TimeTrigger1FPS walks it, so an object that is not on a map does not
 * age.
 */
#include "map/zor_objset.h"

#include <new>

#include "actor/zor_statustemplateset.h"
#include "item/zor_item.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"

std::atomic<uint32_t> SObjSet::m_IDGen{SObjSet::kFirstId};

namespace {

constexpr uint32_t kOneSecondLevel = 8;  // the 1000 ms time-task level
constexpr int kStatusAttrName = 1;

void TimeTrigger1FPSInvoker(void* set) {
    static_cast<SObjSet*>(set)->TimeTrigger1FPS();
}

const SMap* ValidMap(int32_t mapIndex) {
    const SMap* map = g_Maps.Get(mapIndex);
    return map != nullptr && map->IsValid() ? map : nullptr;
}

}  // namespace

SObjSet::~SObjSet() = default;

bool SObjSet::Init() {
    return SRegTimeTask(kOneSecondLevel, TimeTrigger1FPSInvoker, this);
}

void SObjSet::TimeTrigger1FPS() {
    // Erasing from a std::map leaves iterators to other entries valid, so stepping on before
    // Activate is enough as long as Activate removes no object but its own.
    for (auto it = m_Index.begin(); it != m_Index.end();) {
        const int32_t obj = it->second;
        ++it;  // the countdown may destroy the object and erase its entry
        if (SObj* object = SGetObj(obj)) object->Activate();
    }
}

uint32_t SObjSet::GenID() {
    uint32_t id = m_IDGen.fetch_add(1);
    // 0 marks a free element for SGetObj. The start value leaves 1000 ids up to 4294967295; the
    // counter then wraps to 0, which is skipped, and goes on with 1.
    if (id == 0) id = m_IDGen.fetch_add(1);
    return id;
}

int32_t SObjSet::GenObj(uint32_t objTemplate) {
    const int32_t index = g_Objs.AllocIdx();
    if (index < 0) return -1;
    // The pool hands out raw elements, so the object is constructed in place; Destroy runs the
    // matching destructor by hand.
    SObj* obj = new (g_Objs.GetBlock(index)) SObj();
    obj->Init(GenID(), index, objTemplate);
    return index;
}

int32_t SObjSet::FindByID(uint32_t id) const {
    const auto it = m_Index.find(id);
    return it != m_Index.end() ? it->second : -1;
}

bool SObjSet::Add(int32_t obj, int32_t mapIndex, const SLogicVectorBase& pos) {
    SObj* object = SGetObj(obj);
    SMap* map = g_Maps.Get(mapIndex);
    if (object == nullptr || ValidMap(mapIndex) == nullptr) return false;
    if (map->AddObj(obj, pos) == 0) return false;
    // Indexed only after the map took the object, so a refused one is never counted down.
    m_Index[object->m_Id] = obj;
    return true;
}

void SObjSet::Remove(int32_t obj) {
    SObj* object = SGetObj(obj);
    if (object == nullptr) return;
    if (ValidMap(object->m_MapIdx) != nullptr) g_Maps.Get(object->m_MapIdx)->RemoveObj(obj);
    // Erasing an id that was never indexed does nothing, so Destroy also works on an object that
    // was not placed.
    m_Index.erase(object->m_Id);
}

void SObjSet::Destroy(int32_t obj) {
    SObj* object = SGetObj(obj);
    if (object == nullptr) return;
    // The order matters: Remove needs the id that Unit clears, and FreeIdx comes last because
    // another thread may take the element at once.
    Remove(obj);
    object->Unit();
    object->~SObj();
    g_Objs.FreeIdx(obj);
}

int32_t SObjSet::NewObj(uint32_t objTemplate, uint32_t kind, uint32_t sourceNpc, uint32_t taskId,
                        uint32_t deathDrop) {
    const int32_t obj = GenObj(objTemplate);
    if (obj < 0) return obj;
    SObj* object = SGetObj(obj);
    object->m_Kind = kind;
    object->m_SourceNpc = sourceNpc;
    object->m_TaskId = taskId;
    object->m_DeathDrop = deathDrop;
    return obj;
}

int32_t SObjSet::AddOrDestroy(int32_t obj, int32_t mapIndex, const SLogicVectorBase& pos) {
    if (Add(obj, mapIndex, pos)) return obj;
    Destroy(obj);
    return -1;
}

int32_t SObjSet::CreateItemObj(int32_t item, int32_t mapIndex, const SLogicVectorBase& pos,
                               uint32_t sourceNpc, uint32_t taskId, uint32_t deathDrop, int32_t pickParam) {
    SItem* lying = SGetLiveItem(item);
    if (lying == nullptr) return -1;
    if (lying->GetOwner() != -1) {
        SSysDbgLog("obj item index confused when create obj", kSysLogItem, kSysLevelInfo, kSysLogToDb);
        return -1;
    }
    const int32_t obj = NewObj(uint32_t(lying->GetObjType()), objtype_item, sourceNpc, taskId, deathDrop);
    if (obj < 0) return obj;
    SObj* object = SGetObj(obj);
    object->m_ItemIdx = item;
    object->m_PickParam = pickParam;
    // Colour and name are part of message 124, so they are set before Add announces the object.
    object->m_Colour = uint32_t(lying->GetColor());
    object->SetName(lying->GetName());
    if (!Add(obj, mapIndex, pos)) {
        // The item does not name this object yet, so Unit would otherwise log a mismatch.
        object->m_ItemIdx = -1;  // the item stays with the caller
        Destroy(obj);
        return -1;
    }
    // Unit needs this back link to destroy the item together with the object.
    lying->SetGroundObj(obj);
    return obj;
}

int32_t SObjSet::CreateMoneyObj(int32_t amount, int32_t mapIndex, const SLogicVectorBase& pos,
                                uint32_t sourceNpc, uint32_t deathDrop, int32_t moneyType) {
    // Type 1 gives template 1; any other type, 0 included, gives template 79.
    const int32_t obj = NewObj(moneyType == 1 ? kMoneyObjTemplate : kBoundMoneyObjTemplate, objtype_money,
                               sourceNpc, 0, deathDrop);
    if (obj < 0) return obj;
    SGetObj(obj)->m_MoneyType = moneyType;
    SGetObj(obj)->m_MoneyAmount = amount;
    return AddOrDestroy(obj, mapIndex, pos);
}

int32_t SObjSet::CreateStatusObj(uint32_t statusTemplate, uint32_t objTemplate, int32_t mapIndex,
                                 const SLogicVectorBase& pos, uint32_t sourceNpc, uint32_t taskId,
                                 uint32_t deathDrop) {
    const int32_t obj = NewObj(objTemplate, objtype_status, sourceNpc, taskId, deathDrop);
    if (obj < 0) return obj;
    SObj* object = SGetObj(obj);
    object->m_StatusTemplate = statusTemplate;
    const SStatusAttrQueryer status(statusTemplate);
    // An unknown status template leaves the name empty, but the object is still created.
    if (status.IsValid()) object->SetName(status.GetStr(kStatusAttrName));
    return AddOrDestroy(obj, mapIndex, pos);
}
