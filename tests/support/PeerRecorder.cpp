/*
 * Keeps a thread-shared record of the messages a peer delivers, so that a test can look back over
 * them or wait for them. Handler finds its recorder through the context pointer, gets the answer,
 * copies the fields that matter for the message id, appends the result and wakes the waiting
 * threads. The queries and waits read the same record under the same mutex.
 */
#include "support/PeerRecorder.h"

#include <chrono>

using namespace plat;

HRESULT PeerRecorder::Handler(void* pvContext, DWORD dwId, void* pMsg) {
  auto* self = static_cast<PeerRecorder*>(pvContext);
  std::function<HRESULT(DWORD, void*)> hook;
  {
    // The hook is copied under the lock but called after it is released, so a hook may itself call
    // Messages or SetHook without deadlock.
    std::lock_guard<std::mutex> g(self->m_mutex);
    hook = self->m_hook;
  }
  HRESULT hr = hook ? hook(dwId, pMsg) : DPN_OK;
  RecordedMessage r;
  r.id = dwId;
  switch (dwId) {
    case DPN_MSGID_CREATE_PLAYER: {
      auto* m = static_cast<DPNMSG_CREATE_PLAYER*>(pMsg);
      r.player = m->dpnidPlayer;
      // Written after the hook has run, so this replaces a context the hook set: player 5 gets
      // 0x10005.
      m->pvPlayerContext = ContextOf(m->dpnidPlayer);
      r.context = m->pvPlayerContext;
      break;
    }
    case DPN_MSGID_DESTROY_PLAYER: {
      auto* m = static_cast<DPNMSG_DESTROY_PLAYER*>(pMsg);
      r.player = m->dpnidPlayer;
      r.context = m->pvPlayerContext;
      r.reason = m->dwReason;
      break;
    }
    case DPN_MSGID_RECEIVE: {
      auto* m = static_cast<DPNMSG_RECEIVE*>(pMsg);
      r.player = m->dpnidSender;
      r.context = m->pvPlayerContext;
      r.data.assign(m->pReceiveData, m->pReceiveData + m->dwReceiveDataSize);
      break;
    }
    case DPN_MSGID_CONNECT_COMPLETE:
      r.hr = static_cast<DPNMSG_CONNECT_COMPLETE*>(pMsg)->hResultCode;
      break;
    case DPN_MSGID_ASYNC_OP_COMPLETE:
      r.hr = static_cast<DPNMSG_ASYNC_OP_COMPLETE*>(pMsg)->hResultCode;
      break;
    case DPN_MSGID_TERMINATE_SESSION:
      r.hr = static_cast<DPNMSG_TERMINATE_SESSION*>(pMsg)->hResultCode;
      break;
    case DPN_MSGID_HOST_MIGRATE: {
      auto* m = static_cast<DPNMSG_HOST_MIGRATE*>(pMsg);
      r.player = m->dpnidNewHost;
      r.context = m->pvPlayerContext;
      break;
    }
    case DPN_MSGID_ENUM_HOSTS_RESPONSE: {
      auto* m = static_cast<DPNMSG_ENUM_HOSTS_RESPONSE*>(pMsg);
      const DPN_APPLICATION_DESC* d = m->pApplicationDescription;
      r.sessionName = d->pwszSessionName ? d->pwszSessionName : u"";
      r.instance = d->guidInstance;
      const auto* b = static_cast<const uint8_t*>(d->pvApplicationReservedData);
      r.data.assign(b, b + d->dwApplicationReservedDataSize);
      r.host = m->pAddressSender->HostName();
      r.port = m->pAddressSender->Port();
      break;
    }
    default:
      break;
  }
  {
    std::lock_guard<std::mutex> g(self->m_mutex);
    self->m_messages.push_back(std::move(r));
  }
  self->m_cv.notify_all();
  return hr;
}

std::vector<RecordedMessage> PeerRecorder::Messages() {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_messages;
}

std::vector<RecordedMessage> PeerRecorder::Of(DWORD id) {
  std::vector<RecordedMessage> out;
  // Messages returns a copy, so moving entries out of it leaves the record whole.
  for (RecordedMessage& r : Messages())
    if (r.id == id) out.push_back(std::move(r));
  return out;
}

bool PeerRecorder::WaitFor(const std::function<bool(const std::vector<RecordedMessage>&)>& pred) {
  std::unique_lock<std::mutex> g(m_mutex);
  // The predicate runs with the mutex held and must use only the vector it is given; calling
  // Messages or Of from it would deadlock.
  return m_cv.wait_for(g, std::chrono::seconds(5), [&] { return pred(m_messages); });
}

bool PeerRecorder::WaitForCount(DWORD id, size_t n) {
  return WaitFor([&](const std::vector<RecordedMessage>& v) {
    size_t k = 0;
    // Counts over the whole record: with two already there, waiting for one more takes n = 3.
    for (const RecordedMessage& r : v) k += r.id == id;
    return k >= n;
  });
}
