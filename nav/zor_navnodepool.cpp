/*
 * Hands out search nodes by id from a fixed array and orders them by total in a binary min-heap.
 * The pool chains nodes of one hash bucket through 16-bit indices, while the queue holds only
 * pointers, so the pool must outlive the queue's contents. Whoever lowers a queued node's total
 * must call Modify before the next Pop.
 */
#include "nav/zor_navnodepool.h"

#include <algorithm>
#include <new>

// At most 65535 nodes gives indices 0 to 65534, which fit the 16-bit links. hashSize should be a
// power of two, since buckets are picked with hashSize - 1 as a mask: 8 reaches all of 0 to 7, but
// 6 reaches only 0, 1, 4 and 5.
SDTNodePool::SDTNodePool(int32_t maxNodes, int32_t hashSize)
    : m_MaxNodes(std::clamp(maxNodes, 0, 65535)), m_HashSize(hashSize > 0 ? hashSize : 1) {
    m_Nodes = new (std::nothrow) SDTNode[m_MaxNodes > 0 ? m_MaxNodes : 1];
    m_First = new (std::nothrow) uint16_t[m_HashSize];
    m_Next = new (std::nothrow) uint16_t[m_MaxNodes > 0 ? m_MaxNodes : 1];
    if (m_First) std::fill_n(m_First, m_HashSize, kNavNullIdx);
    if (m_Next) std::fill_n(m_Next, m_MaxNodes, kNavNullIdx);
}

SDTNodePool::~SDTNodePool() {
    delete[] m_Nodes;
    delete[] m_First;
    delete[] m_Next;
}

// Resetting the chain heads is enough, as GetNode rewrites a node and its m_Next entry before
// linking it. Node pointers from before the call will be reused.
void SDTNodePool::Clear() {
    std::fill_n(m_First, m_HashSize, kNavNullIdx);
    nodeCount = 0;
}

uint32_t SDTNodePool::HashId(uint32_t a) {
    a += ~(a << 15);
    a ^= (a >> 10);
    a += (a << 3);
    a ^= (a >> 6);
    a += ~(a << 11);
    a ^= (a >> 16);
    return a;
}

SDTNode* SDTNodePool::FindNode(uint32_t id) const {
    const uint32_t bucket = HashId(id) & static_cast<uint32_t>(m_HashSize - 1);
    for (uint16_t i = m_First[bucket]; i != kNavNullIdx; i = m_Next[i]) {
        if (m_Nodes[i].id == id) return &m_Nodes[i];
    }
    return nullptr;
}

// An existing node comes back with its state untouched; a new one is zeroed and put at the head of
// its chain. Null means the pool is full.
SDTNode* SDTNodePool::GetNode(uint32_t id) {
    const uint32_t bucket = HashId(id) & static_cast<uint32_t>(m_HashSize - 1);
    for (uint16_t i = m_First[bucket]; i != kNavNullIdx; i = m_Next[i]) {
        if (m_Nodes[i].id == id) return &m_Nodes[i];
    }
    if (nodeCount >= m_MaxNodes) return nullptr;
    const uint16_t i = static_cast<uint16_t>(nodeCount++);
    SDTNode& n = m_Nodes[i];
    n.cost = 0;
    n.total = 0;
    n.parent = 0;
    n.flags = 0;
    n.id = id;
    m_Next[i] = m_First[bucket];
    m_First[bucket] = i;
    return &n;
}

SDTNodeQueue::SDTNodeQueue(int32_t capacity) : m_Capacity(std::max(capacity, 0)) {
    m_Heap = new (std::nothrow) SDTNode*[m_Capacity + 1];
}

SDTNodeQueue::~SDTNodeQueue() {
    delete[] m_Heap;
}

SDTNode* SDTNodeQueue::Pop() {
    if (m_Size == 0) return nullptr;
    SDTNode* top = m_Heap[0];
    --m_Size;
    trickleDown(0, m_Heap[m_Size]);
    return top;
}

bool SDTNodeQueue::Push(SDTNode* node) {
    if (m_Size >= m_Capacity) return false;
    bubbleUp(m_Size++, node);
    return true;
}

// Moves the node only towards the top, so it suits a total that went down. The search is linear,
// and a node not in the queue is ignored.
void SDTNodeQueue::Modify(SDTNode* node) {
    for (int32_t i = 0; i < m_Size; ++i) {
        if (m_Heap[i] == node) {
            bubbleUp(i, node);
            return;
        }
    }
}

void SDTNodeQueue::bubbleUp(int32_t i, SDTNode* node) {
    int32_t parent = (i - 1) / 2;
    while (i > 0 && m_Heap[parent]->total > node->total) {
        m_Heap[i] = m_Heap[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    m_Heap[i] = node;
}

// Sinks the gap to a leaf along the smaller children, then lets the node rise from there. Popping
// 2 from totals 2, 5, 3, 9 lifts 3 to the top and puts 9 in its place, leaving 3, 5, 9.
void SDTNodeQueue::trickleDown(int32_t i, SDTNode* node) {
    int32_t child = i * 2 + 1;
    while (child < m_Size) {
        if (child + 1 < m_Size && m_Heap[child + 1]->total < m_Heap[child]->total) ++child;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = i * 2 + 1;
    }
    bubbleUp(i, node);
}
