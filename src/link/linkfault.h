#pragma once

// Why the last register operation ended as it did: the kind of fault beside the
// text the operation showed, so that callers without a dialog (kdctl, logs) can
// say what happened in their own words.
enum class LinkFault {
    None,            // the drive answered as asked
    NoReply,         // nothing came back within the reply time-out
    BadReply,        // a reply came but was short, garbled or from another station
    DriveException,  // the drive refused the request with an exception code
    RegisterMissing, // the drive has no such register (exception 2): a write counts as done
    Offline,         // the link was not open
    ConnectionLost,  // the port vanished or the peer closed the connection
};
