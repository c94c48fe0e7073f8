#pragma once
// Publishing the open project: what the editor's command and quillmere-build
// --publish share before the files go out.

#include <functional>

#include "publish/publisher.h"

class TSiteCheckReport;

// Checks the site and builds it. When the check finds errors, the report is
// handed to showReport and the user is asked (through the host) whether to
// publish all the same. False when the site is not to be published.
bool BuildForPublishing(bool commitInspector, const std::function<void(const TSiteCheckReport&)>& showReport);

// A job for the open project's site to dest: site and project folder, the
// user's known hosts file. The secret is the caller's to add.
TPublishJob ProjectPublishJob(const TPublishSettings& dest);
