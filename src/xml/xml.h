// The XML library, as its users include it.
//
// The `IXml...` types are counted handles. A tree lives while its root is held, and any node or
// list may be kept beyond that. Even a read by name writes to the name table, so a document is
// used by one thread at a time; documents with tables of their own are independent of each other.
#pragma once

#include "xml/base64.h"
#include "xml/conversions.h"
#include "xml/defaults.h"
#include "xml/document.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"
