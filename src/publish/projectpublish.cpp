#include "publish/projectpublish.h"

#include "base/host.h"
#include "pages/prjinfo.h"
#include "publish/publishtexts.h"
#include "website/builder.h"
#include "website/sitecheck.h"

bool BuildForPublishing(bool commitInspector, const std::function<void(const TSiteCheckReport&)>& showReport)
{
    const TPrjInfo& prj = Project();
    // An unsaved project gets its message from the build. A saved one is
    // checked every time: publishing is when broken links cost the most.
    if (!prj.FileDir.isEmpty() && !prj.FileName.isEmpty()) {
        const TSiteCheckReport report = CheckWebsite();
        if (report.HasErrors()) {
            if (showReport)
                showReport(report);
            if (Host().Ask(publishtexts::PublishDespiteErrors(report.ErrorCount()), TMsgButtons::YesNo,
                           TMsgKind::Warning) != TMsgResult::Yes)
                return false;
        }
    }
    return BuildWebsite(commitInspector);
}

TPublishJob ProjectPublishJob(const TPublishSettings& dest)
{
    TPublishJob job;
    job.ProjectDir = Project().FileDir;
    job.SiteDir = job.ProjectDir + QLatin1String("/website");
    job.Transfer.Destination = dest;
    job.Transfer.KnownHosts = DefaultKnownHosts();
    return job;
}
