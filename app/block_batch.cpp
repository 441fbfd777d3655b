/*
 * Runs several block operations as one job, in two phases. The calling thread first turns each
 * step into a BlockOp, then the job runs these in order. A shared Outcome carries the codes from
 * the job to the completion callback, which makes the single final report.
 */
#include "block_batch.h"

#include <memory>

#include "main_form.h"
#include "result_codes.h"

namespace app {

void RunBatch(TForm1* form, std::vector<BatchStep> steps, BatchOptions options) {
    form->ClrStsAll();
    if (!form->link().PortOpened) {
        form->ShowerrWind(ecr::ErrCodeToStr(305));
        return;
    }
    struct Prepared {
        QString status;
        BlockOp op;
    };
    std::vector<Prepared> ops;
    for (BatchStep& s : steps) {
        // A step without a prepare function still shows its status text but runs nothing.
        BlockOp op = s.prepare ? s.prepare() : BlockOp{};
        if (!op.refusal.isEmpty()) {
            form->ShowerrWind(ToAnsi(op.refusal));
            return;
        }
        ops.push_back({s.status, std::move(op)});
    }
    struct Outcome {
        int32_t first = 0;  // the first block's failure
        int32_t last = 0;   // the code the last command left
        bool halted = false;
    };
    // Shared ownership, because both lambdas may outlive this call.
    auto out = std::make_shared<Outcome>();
    const bool reset = options.resetCode;
    const bool started = form->startJob(
        [ops, out, reset](JobContext& ctx) {
            if (reset) ctx.link.LastErr = 0;
            out->last = ctx.link.LastErr;
            // The port check starts with the second step; the first one runs regardless and
            // reports its own failure.
            bool first_step = true;
            for (const Prepared& p : ops) {
                // A lost line ends the batch without a dialog for every block left.
                if (!first_step && !ctx.link.PortOpened) {
                    out->halted = true;
                    return;
                }
                first_step = false;
                if (!p.status.isEmpty()) ctx.status(1, p.status);
                if (!p.op.run) continue;
                const int32_t code = p.op.run(ctx);
                out->last = code;
                // Codes 0, 304, 0 leave first = 304 and last = 0, and 304 is reported.
                if (code != 0 && out->first == 0) out->first = code;
                if (ctx.stopped()) {
                    out->halted = true;
                    return;
                }
            }
            // Catches a line lost during the final step, which the check in the loop can't see.
            if (!ctx.link.PortOpened && !ops.empty()) out->halted = true;
        },
        [form, out](const JobResult& r) {
            if (r.failed || r.stopped || out->halted) return;
            // The last code decides only when no operation failed. If none ran at all, it is the
            // code the link held at the start.
            const int32_t code = out->first != 0 ? out->first : out->last;
            if (code == 0)
                form->NoError();
            else
                form->msg_put(ecr::ErrCodeToStr(code));
        });
    if (!started) form->ShowerrWind(ecr::ErrCodeToStr(308));
}

}  // namespace app
