// The printer connection layer: table, enumeration and identification, channel.
#pragma once

#include "printer/PrinterChannel.h"
#include "printer/PrinterIdentification.h"
#include "printer/PrinterStates.h"
#include "printer/PrinterTable.h"
