/*
 * Builds small made-up reference folders, sample exports and marker maps as text. The reference
 * writer and the sample generator walk the per-chromosome counts alike and share one naming
 * function, so equal counts give the same markers in the same order. Random values come from a
 * fixed or a given seed, so a repeated call gives equal data.
 */
#include "support/tiny_reference.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

std::string MarkerName(int chr, int i) {
    return "rs" + std::to_string(chr) + "_" + std::to_string(i);
}

std::string Repeat(const std::string& line, int times) {
    std::string s;
    s.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

}  // namespace

void WriteTinyReference(const std::string& dir, const std::vector<int>& markersPerChr) {
    const std::string cfg = dir + "/configfile";
    std::filesystem::create_directories(cfg);
    std::mt19937 rng(7);
    std::string map, panel;
    for (int c = 1; c <= static_cast<int>(markersPerChr.size()); ++c) {
        for (int i = 0; i < markersPerChr[static_cast<std::size_t>(c - 1)]; ++i) {
            const std::string name = MarkerName(c, i);
            map += name + "\t" + std::to_string(c) + "\t" + std::to_string(1000 * (i + 1)) +
                   "\t0.5\n";
            panel += name;
            // Drawn once per marker, between 0.1 and 0.9, so that its row tends to hold a mix of
            // codes.
            const double p = 0.1 + 0.8 * std::uniform_real_distribution<double>(0, 1)(rng);
            for (int s = 0; s < 300; ++s) {
                // Adds two yes-or-no draws, giving 0, 1 or 2; at p = 0.5 these come up about 25,
                // 50 and 25 percent of the time.
                const int code = (std::uniform_real_distribution<double>(0, 1)(rng) < p) +
                                 (std::uniform_real_distribution<double>(0, 1)(rng) < p);
                panel += " " + std::to_string(code);
            }
            panel += "\n";
        }
    }
    WriteFile(cfg + "/Illumina.550k.pfb", map);
    WriteFile(cfg + "/Illumina.550K.training.genotype", panel);
    std::string pTable;
    for (int i = 0; i < 201; ++i) {
        for (int j = 0; j < 8; ++j) {
            char cell[32];
            // The column part is at most 0.00007, below the row step of 0.001, so no two cells are
            // equal: the first is 0.001, the last 0.201 + 0.00007 = 0.20107.
            std::snprintf(cell, sizeof cell, "%s%g", j ? "\t" : "",
                          (i + 1) / 1000.0 + j / 100000.0);
            pTable += cell;
        }
        pTable += "\n";
    }
    WriteFile(cfg + "/Illumina.550.p.Del", pTable);
    WriteFile(cfg + "/Illumina.550.p.Dup", pTable);
    WriteFile(cfg + "/corLD.std.0.05.txt", Repeat("0.1\n", 1030301));
    WriteFile(cfg + "/NCP.BAF.mean.adjusted.txt", Repeat("1\n", 99));
    WriteFile(cfg + "/z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt",
              Repeat("0.5\n", 1001 * 99));
    WriteFile(cfg + "/p.segment.txt", Repeat("0.001\n", 1000 * 201));
}

std::string TinySampleFile(const std::vector<int>& markersPerChr,
                           const std::vector<PlantedSignal>& planted, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 0.15);
    std::uniform_int_distribution<int> genotype(0, 2);
    std::string text = "Name\tB Allele Freq\tLog R Ratio\n";
    for (int c = 1; c <= static_cast<int>(markersPerChr.size()); ++c) {
        for (int i = 0; i < markersPerChr[static_cast<std::size_t>(c - 1)]; ++i) {
            double lrr = noise(rng);
            double baf = genotype(rng) * 0.5;
            for (const PlantedSignal& p : planted) {
                if (p.chr != c || i < p.first || i > p.last) continue;
                // This extra draw moves the generator on, so with the same seed the markers after
                // a planted range differ from those of an unplanted file. Where signals overlap,
                // the last one sets the LRR.
                lrr = p.lrr + noise(rng) * 0.3;
                // Only a negative LRR changes the BAF, to 0 for about one marker in three and
                // otherwise to 1.
                if (p.lrr < 0) baf = genotype(rng) == 0 ? 0.0 : 1.0;
            }
            char line[96];
            std::snprintf(line, sizeof line, "%s\t%.4f\t%.4f\n", MarkerName(c, i).c_str(), baf,
                          lrr);
            text += line;
        }
    }
    return text;
}

std::string SmallHumanMapWithX(bool currentNames) {
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int c = 1; c <= 3; ++c)
        for (int i = 0; i < 400; ++i)
            text += (currentNames && i % 3 == 0 ? "kgp" : "rs") + std::to_string(c * 1000 + i) +
                    "\t" + std::to_string(c) + "\t" + std::to_string(1000000 + i * 5000) +
                    "\t0.4\n";
    // Each start gives 40 markers 5000 apart: 100000 to 295000 and 154940000 to 155135000 fall in
    // the two pseudo-autosomal ranges, 3000000 to 3195000 between them.
    for (const int first : {100000, 3000000, 154940000})
        for (int i = 0; i < 40; ++i)
            text += "rsx" + std::to_string(first + i) + "\tX\t" + std::to_string(first + i * 5000) +
                    "\t0.3\n";
    return text;
}

}  // namespace arraycnv::testing
