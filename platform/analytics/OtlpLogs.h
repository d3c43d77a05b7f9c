#pragma once
// Analytics events as OpenTelemetry logs, in the JSON encoding of OTLP/HTTP
// (ExportLogsServiceRequest, POSTed to a collector's /v1/logs): one resource per batch, whose
// attributes are the user properties and the installation; one log record per event, its name
// and parameters as attributes ("event.name", the parameters by their own names), with
// "session.id" and "log.record.uid" (installation and row, so a collector can drop a batch that
// arrives twice after a restart mid-upload).
#include "platform/analytics/EventLog.h"

#include <string>
#include <vector>

namespace drift::platform {

// The records must share their installation and user properties (one resource).
std::string OtlpLogsRequest(const std::vector<EventRecord>& records);

} // namespace drift::platform
