#include <ctime>
#include <iostream>

#include "app/sample_list.h"
#include "detect/chromosome_calling.h"
#include "detect/sample_calling.h"
#include "store/append_file.h"
#include "store/input_error.h"
#include "store/intensity.h"

namespace arraycnv {
namespace {

double SecondsSince(std::time_t start) { return std::difftime(std::time(nullptr), start); }

// The p-value column for minimum length minLength must exist in both tables.
void CheckMinimumLength(int minLength, const Matrix<float>& pDel, const Matrix<float>& pDup,
                        const std::string& pDelPath, const std::string& pDupPath) {
    const int columns = std::min(pDel.num_cols(), pDup.num_cols());
    if (minLength - 3 >= 0 && minLength - 3 < columns) return;
    throw InputError("-min " + std::to_string(minLength) +
                     " has no column in the p-value tables " + pDelPath + " and " + pDupPath +
                     ": these tables allow -min 3 to " + std::to_string(columns + 2));
}

// Reads one sample's file into the store; false (after its message) when it cannot be used.
// A bad sample file costs only that sample: the run goes on with the next pair.
bool ReadSample(Intensity& store, const std::string& path) {
    try {
        return store.readINTFileAllChr(path) == 0;
    } catch (const InputError& error) {
        std::cerr << "\n" << error.what() << std::endl;
        return false;
    }
}

}  // namespace

int Intensity::Single_Subject_CNVCalling(int chrid, int minLength, int /*maxLength*/,
                                         int firstSample, int lastSample,
                                         const std::string& mapPath,
                                         const std::string& genotypePath,
                                         const std::string& pDelPath, const std::string& pDupPath,
                                         const std::string& listPath, const std::string& outPath) {
    const std::time_t loadStart = std::time(nullptr);
    InitialIntensity();
    readMAPFile(mapPath);
    Seg_CNV_Initial();
    const Matrix<float> pDelTable = readFile(pDelPath);
    const Matrix<float> pDupTable = readFile(pDupPath);
    CheckMinimumLength(minLength, pDelTable, pDupTable, pDelPath, pDupPath);
    const ChromosomeGenotypes chrGenotypes = readTrainingGenotypeFile(genotypePath);

    std::cerr << "Time: " << SecondsSince(loadStart)
              << "\nComputing Population Allele Frequency:... ";
    const std::time_t frequencyStart = std::time(nullptr);
    const Vector<float> populationBAF = ComputePopulationBAlleleFrequency(chrGenotypes, chrStart);
    std::cerr << "...Done. Time: " << SecondsSince(frequencyStart);

    if (!CanAppendTo(outPath))
        throw InputError("Results file " + outPath + " could not be opened for appending");

    const auto pairs = ReadSampleList(listPath);
    if (!pairs) {
        std::cerr << "Intensity list file  " << listPath << "  could not be opened" << std::endl;
        return 1;
    }
    if (firstSample < 1) firstSample = 1;
    const Vector<float> pDelColumn = pDelTable.getCol(minLength - 3);
    const Vector<float> pDupColumn = pDupTable.getCol(minLength - 3);
    const SampleReference reference{*this, chrGenotypes, populationBAF};

    for (int counter = 0; counter < static_cast<int>(pairs->size()); ++counter) {
        if (counter < firstSample - 1 || counter > lastSample - 1) continue;
        const SamplePair& pair = (*pairs)[static_cast<std::size_t>(counter)];
        const std::time_t sampleStart = std::time(nullptr);
        std::cerr << "\nReading File:... " << counter + 1 << " ... " << pair.path;
        if (!ReadSample(*this, pair.path)) {
            ++samplesNotRead;
            continue;
        }
        std::cerr << "...Done.  \nNormalizing:... ";
        SampleOutcome outcome = CallSample(reference, LRR, BAF, minLength, chrid);
        std::cout << pair.id << '\t' << outcome.quality[0] << '\t' << outcome.quality[1]
                  << std::endl;
        std::cerr << "\nCalling CNV:... " << outcome.progress;
        std::string lines;
        for (int c = 1; c <= 22; ++c) {
            if (!outcome.called || (chrid != 0 && chrid != c)) continue;
            AppendResultLines(lines, outcome.calls[c], pair.id, c,
                              ChromosomeMarkers{markerName[c], markerPosition[c]}, pDelColumn,
                              pDupColumn);
        }
        AppendToFile(outPath, lines);
        std::cerr << "...Done. Time: " << SecondsSince(sampleStart);
    }
    return 0;
}

}  // namespace arraycnv
