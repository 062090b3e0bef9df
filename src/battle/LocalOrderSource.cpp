/*
 * Passes each dispatched record straight on to the queue, ownership included.
 */
#include "battle/LocalOrderSource.h"

#include "command/OrderInfo.h"

void CLocalOrderSource::Dispatch(std::unique_ptr<COrderInfo> pRecord) { Queue(std::move(pRecord)); }
