// SDTNodePool and SDTNodeQueue: the fixed-size node records and the open list (a binary
// min-heap on the total cost) of the best-first searches. Created once with their
// capacity, cleared at the start of each search; nothing is allocated afterwards. A pool
// and its queue belong to one caller (a navigation object) and one thread at a time.
#pragma once

#include <cstdint>

struct SDTNode {
    int32_t cost = 0;          // from the start
    int32_t total = 0;         // cost plus the estimate to the goal; the heap key
    uint32_t id = 0;           // polygon reference or cube key
    uint32_t parent : 30 = 0;  // index + 1 of the parent node, 0 for none
    uint32_t flags : 2 = 0;    // kNodeOpen, kNodeClosed
    int32_t aux = 0;           // kept for the search (the cube searches keep the brick level)

    static constexpr uint32_t kNodeOpen = 1;
    static constexpr uint32_t kNodeClosed = 2;
};
static_assert(sizeof(SDTNode) == 20, "20-byte node records");

constexpr uint16_t kNavNullIdx = 0xFFFF;

class SDTNodePool {
public:
    // maxNodes at most 65535; hashSize a power of two.
    SDTNodePool(int32_t maxNodes, int32_t hashSize);
    ~SDTNodePool();
    SDTNodePool(const SDTNodePool&) = delete;
    SDTNodePool& operator=(const SDTNodePool&) = delete;

    // False when an array could not be allocated.
    bool IsValid() const { return m_Nodes && m_First && m_Next; }
    void Clear();
    // The node of id, made when absent; null when absent and the pool is full.
    SDTNode* GetNode(uint32_t id);
    SDTNode* FindNode(uint32_t id) const;
    uint32_t GetNodeIdx(const SDTNode* node) const {
        return node ? static_cast<uint32_t>(node - m_Nodes) + 1 : 0;
    }
    // Node of a parent value (index + 1); null for 0 or beyond those handed out.
    SDTNode* GetNodeAtIdx(uint32_t idx) const {
        return idx != 0 && idx <= static_cast<uint32_t>(nodeCount) ? &m_Nodes[idx - 1] : nullptr;
    }
    int32_t GetNodeCount() const { return nodeCount; }
    int32_t GetMaxNodes() const { return m_MaxNodes; }
    int32_t GetHashSize() const { return m_HashSize; }

    static uint32_t HashId(uint32_t a);

private:
    SDTNode* m_Nodes = nullptr;
    uint16_t* m_First = nullptr;
    uint16_t* m_Next = nullptr;
    int32_t m_MaxNodes = 0;
    int32_t m_HashSize = 0;
    int32_t nodeCount = 0;  // records handed out since the last clear
};

class SDTNodeQueue {
public:
    explicit SDTNodeQueue(int32_t capacity);
    ~SDTNodeQueue();
    SDTNodeQueue(const SDTNodeQueue&) = delete;
    SDTNodeQueue& operator=(const SDTNodeQueue&) = delete;

    bool IsValid() const { return m_Heap != nullptr; }
    void Clear() { m_Size = 0; }
    bool Empty() const { return m_Size == 0; }
    SDTNode* Top() const { return m_Heap[0]; }
    // Removes and returns the root; null when empty.
    SDTNode* Pop();
    // False when the queue is full.
    bool Push(SDTNode* node);
    // Moves a node whose total was lowered towards the root; nothing when it is not queued.
    void Modify(SDTNode* node);
    int32_t GetSize() const { return m_Size; }
    int32_t GetCapacity() const { return m_Capacity; }

    void bubbleUp(int32_t i, SDTNode* node);
    void trickleDown(int32_t i, SDTNode* node);

private:
    SDTNode** m_Heap = nullptr;
    int32_t m_Capacity = 0;
    int32_t m_Size = 0;
};
