// vestiqora-studio: renders the content's generated pictures: the item icon
// atlases (`vestiqora-studio icons`) and contact sheets of the whole catalogue
// for checking it by eye (`vestiqora-studio contact-sheet OUT_DIR`).
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "studio/ContactSheet.h"
#include "studio/GarmentCheck.h"
#include "studio/IconStage.h"
#include "studio/IconStudio.h"
#include "studio/StudioOptions.h"
#include "studio/StudioServices.h"

namespace {

using vestiqora::studio::ContactReport;
using vestiqora::studio::IconReport;
using vestiqora::studio::StudioOptions;

// Prints the sum first and then the counts in the map's key order: a with 2 and b with 3 under the
// label rendered give "rendered 5: a 2 b 3", and an empty map gives "rendered 0:".
void PrintCounts(const char* label, const std::map<std::string, int>& counts) {
    int total = 0;
    for (const auto& [type, count] : counts) total += count;
    std::cout << label << " " << total << ":";
    for (const auto& [type, count] : counts) std::cout << " " << type << " " << count;
    std::cout << "\n";
}

// Turns the icon report into the exit code: 1 for a fatal problem, 0 when no icon failed, and
// otherwise 1 unless allowMissing is set. Missing icons are listed in either case, so the option
// changes only the code and the closing error line.
int Report(const IconReport& report, bool allowMissing) {
    if (!report.fatal.empty()) {
        std::cerr << "vestiqora-studio: " << report.fatal << "\n";
        return 1;
    }
    for (const auto& line : report.written) std::cout << "wrote " << line << "\n";
    PrintCounts("rendered", report.renderedByType);
    if (report.failures.empty()) return 0;
    PrintCounts("missing", report.missingByType);
    for (const auto& failure : report.failures)
        std::cout << "  " << failure.entry.iconName << " (id " << failure.entry.id << ", type "
                  << failure.entry.type << "): " << failure.problem << "\n";
    if (allowMissing) return 0;
    std::cerr << "vestiqora-studio: " << report.failures.size()
              << " icons could not be rendered (--allow-missing accepts that)\n";
    return 1;
}

// Has no option to accept failures, unlike the icon report: a single record that could not be
// shown makes the exit code 1, after the written sheets have been listed.
int Report(const ContactReport& report) {
    if (!report.fatal.empty()) {
        std::cerr << "vestiqora-studio: " << report.fatal << "\n";
        return 1;
    }
    for (const auto& line : report.written) std::cout << "wrote " << line << "\n";
    if (report.failures.empty()) return 0;
    for (const auto& failure : report.failures)
        std::cout << "  id " << failure.entry.id << ", type " << failure.entry.type << ": " << failure.problem
                  << "\n";
    std::cerr << "vestiqora-studio: " << report.failures.size() << " records could not be shown\n";
    return 1;
}

// Failures not in the known list fail the check, and so do listed ones that pass now.
int Report(const vestiqora::studio::GarmentReport& report, const std::filesystem::path& knownFile) {
    if (!report.fatal.empty()) {
        std::cerr << "vestiqora-studio: " << report.fatal << "\n";
        return 1;
    }
    // Starts with every listed failure and loses each one met in the loop below, so what is left
    // afterwards did not fail this time. Without a file it stays empty and any failure is
    // unexpected.
    std::set<std::string> known;
    if (!knownFile.empty()) {
        std::string error;
        known = vestiqora::studio::GarmentCheck::ReadKnown(knownFile, error);
        if (!error.empty()) {
            std::cerr << "vestiqora-studio: " << error << "\n";
            return 1;
        }
    }
    int unexpected = 0;
    for (std::size_t i = 0; i < report.failures.size(); ++i) {
        // erase returns 1 for a listed failure and 0 otherwise. With A and B listed and A and C
        // failing, A is known, C raises unexpected to 1 and B stays in the set, so the check fails
        // on both counts.
        const bool listed = known.erase(report.failures[i]) > 0;
        unexpected += listed ? 0 : 1;
        std::cout << (listed ? "  known: " : "  FAILED: ") << report.failures[i] << " (" << report.details[i]
                  << ")\n";
    }
    for (const auto& fixed : known)
        std::cout << "  passes now, remove it from " << knownFile.string() << ": " << fixed << "\n";
    std::cout << "checked " << report.checked << " items: " << report.failures.size() << " failures, "
              << unexpected << " not known\n";
    if (unexpected == 0 && known.empty()) return 0;
    std::cerr << "vestiqora-studio: garment check failed\n";
    return 1;
}

int Run(const StudioOptions& options) {
    // Declared before any stage, which is handed its AppServices, so the stage is destroyed first
    // and the temporary data folder goes last.
    vestiqora::studio::StudioServices services;
    if (options.command == "garment-check") {
        vestiqora::studio::IconStage stage(options.contentDir, services.Services(),
                                           vestiqora::studio::GarmentCheck::kPictureSize);
        vestiqora::studio::GarmentCheck check(stage);
        return Report(check.Run(), options.knownFailures);
    }
    if (options.command == "contact-sheet") {
        // Drawn at twice the cell size and reduced, as the icons are.
        vestiqora::studio::IconStage stage(options.contentDir, services.Services(), options.cellSize * 2);
        vestiqora::studio::ContactSheet sheet(stage, options.cellSize);
        return Report(sheet.Run(options.outDir));
    }
    // ParseStudioOptions lets through just three commands, so this one is icons. The atlases go
    // into the UI folder of the same content the stage reads.
    vestiqora::studio::IconStage stage(options.contentDir, services.Services());
    vestiqora::studio::IconStudio studio(stage);
    return Report(studio.Run(options.contentDir / "UI"), options.allowMissing);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = vestiqora::studio::ParseStudioOptions(argc, argv, VQ_DEFAULT_CONTENT_DIR, error);
    if (!options) {
        // Exit code 2 is for a command line that cannot be used, 1 for a run that failed.
        std::cerr << "vestiqora-studio: " << error << "\n" << vestiqora::studio::StudioUsage();
        return 2;
    }
    if (options->help) {
        std::cout << vestiqora::studio::StudioUsage();
        return 0;
    }
    // Making the temporary data folder throws filesystem_error when it fails; caught here, that
    // becomes a message and exit code 1.
    try {
        return Run(*options);
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "vestiqora-studio: " << e.what() << "\n";
        return 1;
    }
}
