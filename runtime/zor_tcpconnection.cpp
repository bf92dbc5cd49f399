#include "runtime/zor_tcpconnection.h"

#include "runtime/zor_epoll.h"
#include "runtime/zor_socket.h"

namespace {

int32_t Slot(uint32_t index) {
    return static_cast<int32_t>(index);
}

}  // namespace

bool SAEIOCnn::SendPak(const void* data, uint32_t n) {
    return m_model != nullptr && m_model->SendPak(Slot(m_index), data, n);
}

const uint8_t* SAEIOCnn::RecvPak(uint32_t& len) {
    len = 0;
    return m_model != nullptr ? m_model->RecvPak(Slot(m_index), len) : nullptr;
}

bool SAEIOCnn::Send(const void* data, uint32_t n) {
    return m_model != nullptr && m_model->Send(Slot(m_index), data, n);
}

const uint8_t* SAEIOCnn::Recv(uint32_t n) {
    return m_model != nullptr ? m_model->Recv(Slot(m_index), n) : nullptr;
}

void SAEIOCnn::Shutdown() {
    if (m_model != nullptr) m_model->Shutdown(Slot(m_index));
}

bool SAEIOCnn::IsConnected() const {
    return m_model != nullptr && m_model->IsConnected(Slot(m_index));
}

bool SAEIOCnn::GetPeerInfo(const char*& ip, uint16_t& port) const {
    ip = m_address.peerIp;
    port = m_address.peerPort;
    return true;
}

bool SAEIOCnn::GetLocalInfo(const char*& ip, uint16_t& port) const {
    ip = m_address.localIp;
    port = m_address.localPort;
    return true;
}

void SAEIOCnn::Init(SAEIOModle* model, uint32_t index) {
    m_model = model;
    m_index = index;
}

bool SCnnAddress::Read(int32_t fd) {
    return SSockGetPeerInfo(fd, peerIp, kTextSize, peerPort) &&
           SSockGetInfo(fd, localIp, kTextSize, localPort);
}
