#pragma once

// Told by the link around each of its transactions, so that one owner can put
// other users' requests between them, never inside one.
class TransactionGate {
public:
    virtual ~TransactionGate() = default;
    // A transaction is about to start and none is in flight.
    virtual void beforeTransaction() = 0;
    // A transaction has ended.
    virtual void afterTransaction() = 0;
};
