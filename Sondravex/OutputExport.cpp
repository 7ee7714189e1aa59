// Output's four export methods: which data goes to which file, in which wave.
//
// A wave starts all its tasks before the first join and always waits for every
// one of them, so a failing file never stops the others. The first task failure
// in launch order is kept and thrown again once the method's waves are all done:
// a missing or stale file is never passed off as success. What fails on the
// calling thread (the computation, the folder tree) stops the export at once.

#include "Sondravex/Output.h"

#include <exception>
#include <functional>
#include <future>
#include <iomanip>
#include <iostream>
#include <vector>

#include "Sondravex/io/JsonWriters.h"

namespace {

using Task = std::function<void()>;

std::exception_ptr runWave(const std::vector<Task>& tasks) {
    std::vector<std::future<void>> running;
    running.reserve(tasks.size());
    for (const Task& task : tasks)
        running.push_back(std::async(std::launch::async, task));
    std::exception_ptr first;
    for (std::future<void>& task : running) {
        try {
            task.get();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    return first;
}

std::exception_ptr firstOf(std::exception_ptr a, std::exception_ptr b) { return a ? a : b; }

void rethrowIf(const std::exception_ptr& failure) {
    if (failure)
        std::rethrow_exception(failure);
}

// Each returns the first task failure of its waves; the tasks only read `o`.

std::exception_ptr writeInfluenceLines(Output& out) {
    out.compute(false);
    out.paths.createAll();
    const Output& o = out;
    const ProjectPaths& p = o.paths;
    return runWave({
        [&] {
            writeJson(structuralModel(*o.L_spans, *o.E_spans, *o.I_spans, o.steps, o.node_lengths, o.X.size()),
                      p.input, "structural_model.json");
        },
        [&] { writeJson(o.BM, p.influence_lines, "bending_moment.json"); },
        [&] { writeJson(o.SF, p.influence_lines, "shear_force.json"); },
        [&] { writeJson(o.Def, p.influence_lines, "deflection.json"); },
        [&] { writeJson(o.Rot, p.influence_lines, "rotation.json"); },
        [&] { writeJson(o.support_moment, p.influence_lines, "support_moment.json"); },
        [&] { writeJson(o.X, p.influence_lines, "abscissa.json"); },
        [&] { writeJson(o.shear_force_all_abscissa, p.influence_lines, "shear_abscissa.json"); },
        [&] { writeJson(o.node_lengths, p.influence_lines, "node_lengths.json"); },
    });
}

std::exception_ptr writeCriticalValues(Output& out) {
    out.compute(false);
    out.paths.createAll();
    const Output& o = out;
    const std::filesystem::path& folder = o.paths.critical_values;
    const auto critical = [&](const Position3D& position, const char* file) {
        return [&position, &folder, file] {
            nlohmann::json value;
            writeCriticalValue(position, value, folder, file);
        };
    };
    return runWave({
        critical(o.bending_moment_max_positions, "bending_moment.json"),
        critical(o.shear_force_max_positions, "shear_force.json"),
        critical(o.deflection_max_positions, "deflection.json"),
        critical(o.rotation_max_positions, "rotation.json"),
        [&] { writeJson(supportMomentCriticalValue(o.support_moment_max_positions), folder, "support_moment.json"); },
    });
}

std::exception_ptr writeLoadEnvelopes(Output& out) {
    out.computeLoadEnvelopes(false);
    out.paths.createAll();
    const Output& o = out;
    const ProjectPaths& p = o.paths;
    const auto global = [&](const Output::LoadEnvelope& envelope, const char* file) -> Task {
        return [&envelope, &p, file] {
            writeLoadEnvelope(envelope, file, p.env_global_point, p.env_global_dist, p.env_global_combined);
        };
    };
    const auto critical = [&](const Output::LoadEnvelope& envelope, const char* file) -> Task {
        return [&envelope, &p, file] {
            writeLoadEnvelope(envelope, file, p.env_critical_point, p.env_critical_dist, p.env_critical_combined);
        };
    };
    // The Critical_Section wave runs whatever the Global wave gave.
    const std::exception_ptr first = runWave({
        global(o.bending_moment_general_envelope, "bending_moment.json"),
        global(o.shear_force_general_envelope, "shear_force.json"),
        global(o.deflection_general_envelope, "deflection.json"),
        global(o.rotation_general_envelope, "rotation.json"),
    });
    return firstOf(first, runWave({
                              critical(o.bending_moment_critical_envelope, "bending_moment.json"),
                              critical(o.shear_force_critical_envelope, "shear_force.json"),
                              critical(o.deflection_critical_envelope, "deflection.json"),
                              critical(o.rotation_critical_envelope, "rotation.json"),
                          }));
}

}  // namespace

void Output::exportInfluenceLines() { rethrowIf(writeInfluenceLines(*this)); }

void Output::exportCriticalValues() { rethrowIf(writeCriticalValues(*this)); }

void Output::exportLoadEnvelopes() { rethrowIf(writeLoadEnvelopes(*this)); }

void Output::exportAll() {
    // A task failure in one export does not stop the next: every file that can
    // be written is. Only then does the first failure leave, with no success line.
    std::exception_ptr first = writeInfluenceLines(*this);
    first = firstOf(first, writeLoadEnvelopes(*this));
    first = firstOf(first, writeCriticalValues(*this));
    rethrowIf(first);
    std::cout << "Output generated successfully in: " << std::quoted(paths.root.native()) << "\n";
}
