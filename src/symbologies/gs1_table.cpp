// GS1's application identifiers: each one's components, their
// linters, requisites, exclusions and Digital Link key, as GS1's Barcode
// Syntax Dictionary (gs1/gs1-syntax-dictionary at commit f7e477f, whose Release line reads UNSET)
// gives them. Written by scripts/gs1_tables.py from gs1-syntax-dictionary.txt; edit the script or
// the dictionary, not this file.
#include "symbologies/gs1_table.h"

namespace qmgs1 {
namespace {

using enum Cset;
using enum Linter;

// The components of every entry, each run once, in the entries' order.
// clang-format off
constexpr Component kComponents[] = {
    {kNumeric, 18, 18, false, {kCsum, kKeyOff1}},
    {kNumeric, 14, 14, false, {kCsum, kKeyOff1}},
    {kCset82, 1, 20, false, {}},
    {kNumeric, 6, 6, false, {kYymmd0}},
    {kNumeric, 2, 2, false, {}},
    {kCset82, 1, 28, false, {}},
    {kCset82, 1, 30, false, {}},
    {kNumeric, 1, 6, false, {}},
    {kNumeric, 13, 13, false, {kCsum, kKey}}, {kCset82, 1, 17, true, {}},
    {kNumeric, 13, 13, false, {kCsum, kKey}}, {kNumeric, 1, 12, true, {}},
    {kNumeric, 1, 8, false, {}},
    {kNumeric, 6, 6, false, {}},
    {kNumeric, 1, 15, false, {}},
    {kNumeric, 3, 3, false, {kIso4217}}, {kNumeric, 1, 15, false, {}},
    {kNumeric, 4, 4, false, {}},
    {kCset82, 1, 30, false, {kKey}},
    {kNumeric, 17, 17, false, {kCsum, kKey}},
    {kNumeric, 13, 13, false, {kCsum, kKey}},
    {kNumeric, 3, 3, false, {kIso3166}}, {kCset82, 1, 9, false, {}},
    {kNumeric, 3, 3, false, {kIso3166}},
    {kNumeric, 3, 3, false, {kIso3166}}, {kNumeric, 3, 3, true, {kIso3166}}, {kNumeric, 3, 3, true, {kIso3166}}, {kNumeric, 3, 3, true, {kIso3166}}, {kNumeric, 3, 3, true, {kIso3166}},
    {kCset82, 1, 3, false, {}},
    {kCset82, 1, 35, false, {kPcenc}},
    {kCset82, 1, 70, false, {kPcenc}},
    {kCset82, 2, 2, false, {kIso3166Alpha2}},
    {kNumeric, 10, 10, false, {kLatitude}}, {kNumeric, 10, 10, false, {kLongitude}},
    {kNumeric, 1, 1, false, {kYesNo}},
    {kNumeric, 6, 6, false, {kYymmd0}}, {kNumeric, 4, 4, false, {kHhmi}},
    {kNumeric, 6, 6, false, {kYymmdd}},
    {kNumeric, 6, 6, false, {}}, {kCset82, 1, 1, true, {kHyphen}},
    {kNumeric, 13, 13, false, {}},
    {kNumeric, 6, 6, false, {kYymmdd}}, {kNumeric, 4, 4, false, {kHhmi}},
    {kNumeric, 1, 4, false, {}},
    {kCset82, 1, 12, false, {}},
    {kNumeric, 6, 6, false, {kYymmdd}}, {kNumeric, 6, 6, true, {kYymmdd}},
    {kCset82, 1, 10, false, {}},
    {kCset82, 1, 2, false, {}},
    {kNumeric, 6, 6, false, {kYymmdd}}, {kNumeric, 4, 4, true, {kHhmi}},
    {kNumeric, 3, 3, false, {kIso3166999}}, {kCset82, 1, 27, false, {}},
    {kNumeric, 1, 1, false, {}}, {kCset82, 1, 1, false, {}}, {kCset82, 1, 1, false, {}}, {kCset82, 1, 1, false, {kImporterIdx}},
    {kCset82, 1, 4, false, {kPackageType}},
    {kCset82, 2, 2, false, {}}, {kCset82, 1, 28, false, {}},
    {kNumeric, 2, 2, false, {kMediaType}},
    {kCset82, 1, 25, false, {}},
    {kNumeric, 8, 8, false, {kYyyymmdd}},
    {kNumeric, 8, 8, false, {kYyyymmdd}}, {kNumeric, 4, 4, false, {kHhmi}},
    {kNumeric, 1, 1, false, {kIso5218}},
    {kCset82, 1, 40, false, {kPcenc}},
    {kCset82, 1, 90, false, {kPcenc}},
    {kCset82, 3, 3, false, {kPosInSeqSlash}},
    {kNumeric, 4, 4, false, {kNonZero}}, {kNumeric, 5, 5, false, {kNonZero}}, {kNumeric, 3, 3, false, {kNonZero}}, {kNumeric, 1, 1, false, {kWinding}}, {kNumeric, 1, 1, false, {}},
    {kNumeric, 1, 1, false, {kZero}}, {kNumeric, 13, 13, false, {kCsum, kKey}}, {kCset82, 1, 16, true, {}},
    {kNumeric, 14, 14, false, {kCsum, kKeyOff1}}, {kNumeric, 4, 4, false, {kPieceOfTotal}},
    {kCset82, 1, 34, false, {kIban}},
    {kNumeric, 6, 6, false, {kYymmdd}}, {kNumeric, 2, 2, false, {kHh}}, {kNumeric, 2, 2, true, {kMi}}, {kNumeric, 2, 2, true, {kSs}},
    {kCset82, 1, 50, false, {}},
    {kCset39, 1, 30, false, {kKey}},
    {kNumeric, 1, 12, false, {kNoZeroPrefix}},
    {kCset82, 1, 25, false, {kCsumAlpha, kKey}},
    {kCset82, 1, 25, false, {kCsumAlpha, kKey, kHasNonDigit}},
    {kNumeric, 18, 18, false, {kCsum, kKey}},
    {kNumeric, 1, 10, false, {}},
    {kCset64, 1, 90, false, {}},
    {kCset82, 1, 70, false, {kCouponCode}},
    {kCset82, 1, 70, false, {kCouponPosOffer}},
    {kCset82, 1, 70, false, {}},
    {kCset82, 1, 90, false, {}},
};

// One line an entry, as in the dictionary: the identifiers, predefined
// length (*), Digital Link data attribute (?), components, requisites,
// exclusions, Digital Link key; the title beside it.
constexpr Entry kEntries[] = {
    {"00", "00", true, true, 0, 1, "", "", ""},  // SSCC
    {"01", "01", true, true, 1, 1, "", "255,37", "22,10,21|235"},  // GTIN
    {"02", "02", true, true, 1, 1, "37", "01,03", nullptr},  // CONTENT
    {"03", "03", true, false, 1, 1, "", "01,02,37", nullptr},  // MTO GTIN
    {"10", "10", false, true, 2, 1, "01,02,03,8006,8026", "", nullptr},  // BATCH/LOT
    {"11", "11", true, true, 3, 1, "01,02,03,8006,8026", "", nullptr},  // PROD DATE
    {"12", "12", true, true, 3, 1, "8020", "", nullptr},  // DUE DATE
    {"13", "13", true, true, 3, 1, "01,02,03,8006,8026", "", nullptr},  // PACK DATE
    {"15", "15", true, true, 3, 1, "01,02,03,8006,8026", "", nullptr},  // BEST BEFORE or BEST BY
    {"16", "16", true, true, 3, 1, "01,02,03,8006,8026", "", nullptr},  // SELL BY
    {"17", "17", true, true, 3, 1, "01,02,03,255,8006,8026", "", nullptr},  // USE BY or EXPIRY
    {"20", "20", true, true, 4, 1, "01,02,8006,8026", "", nullptr},  // VARIANT
    {"21", "21", false, false, 2, 1, "01,03,8006", "235", nullptr},  // SERIAL
    {"22", "22", false, false, 2, 1, "01", "", nullptr},  // CPV
    {"235", "235", false, false, 5, 1, "01", "", nullptr},  // TPX
    {"240", "240", false, true, 6, 1, "01,02,8006,8026", "", nullptr},  // ADDITIONAL ID
    {"241", "241", false, true, 6, 1, "01,02,8006,8026", "", nullptr},  // CUST. PART No.
    {"242", "242", false, true, 7, 1, "01,02,8006,8026", "", nullptr},  // MTO VARIANT
    {"243", "243", false, true, 2, 1, "01", "", nullptr},  // PCN
    {"250", "250", false, true, 6, 1, "01,8006 21", "", nullptr},  // SECONDARY SERIAL
    {"251", "251", false, true, 6, 1, "01,8006", "", nullptr},  // REF. TO SOURCE
    {"253", "253", false, true, 8, 2, "", "", ""},  // GDTI
    {"254", "254", false, false, 2, 1, "414", "", nullptr},  // GLN EXTENSION COMPONENT
    {"255", "255", false, true, 10, 2, "", "01,02,415,8006,8020,8026", ""},  // GCN
    {"30", "30", false, true, 12, 1, "01,02", "", nullptr},  // VAR. COUNT
    {"3100", "3105", true, true, 13, 1, "01,02", "310n", nullptr},  // NET WEIGHT (kg)
    {"3110", "3115", true, true, 13, 1, "01,02", "311n", nullptr},  // LENGTH (m)
    {"3120", "3125", true, true, 13, 1, "01,02", "312n", nullptr},  // WIDTH (m)
    {"3130", "3135", true, true, 13, 1, "01,02", "313n", nullptr},  // HEIGHT (m)
    {"3140", "3145", true, true, 13, 1, "01,02", "314n", nullptr},  // AREA (m²)
    {"3150", "3155", true, true, 13, 1, "01,02", "315n", nullptr},  // NET VOLUME (l)
    {"3160", "3165", true, true, 13, 1, "01,02", "316n", nullptr},  // NET VOLUME (m³)
    {"3200", "3205", true, true, 13, 1, "01,02", "320n", nullptr},  // NET WEIGHT (lb)
    {"3210", "3215", true, true, 13, 1, "01,02", "321n", nullptr},  // LENGTH (in)
    {"3220", "3225", true, true, 13, 1, "01,02", "322n", nullptr},  // LENGTH (ft)
    {"3230", "3235", true, true, 13, 1, "01,02", "323n", nullptr},  // LENGTH (yd)
    {"3240", "3245", true, true, 13, 1, "01,02", "324n", nullptr},  // WIDTH (in)
    {"3250", "3255", true, true, 13, 1, "01,02", "325n", nullptr},  // WIDTH (ft)
    {"3260", "3265", true, true, 13, 1, "01,02", "326n", nullptr},  // WIDTH (yd)
    {"3270", "3275", true, true, 13, 1, "01,02", "327n", nullptr},  // HEIGHT (in)
    {"3280", "3285", true, true, 13, 1, "01,02", "328n", nullptr},  // HEIGHT (ft)
    {"3290", "3295", true, true, 13, 1, "01,02", "329n", nullptr},  // HEIGHT (yd)
    {"3300", "3305", true, true, 13, 1, "00,01", "330n", nullptr},  // GROSS WEIGHT (kg)
    {"3310", "3315", true, true, 13, 1, "00,01", "331n", nullptr},  // LENGTH (m), log
    {"3320", "3325", true, true, 13, 1, "00,01", "332n", nullptr},  // WIDTH (m), log
    {"3330", "3335", true, true, 13, 1, "00,01", "333n", nullptr},  // HEIGHT (m), log
    {"3340", "3345", true, true, 13, 1, "00,01", "334n", nullptr},  // AREA (m²), log
    {"3350", "3355", true, true, 13, 1, "00,01", "335n", nullptr},  // VOLUME (l), log
    {"3360", "3365", true, true, 13, 1, "00,01", "336n", nullptr},  // VOLUME (m³), log
    {"3370", "3375", true, true, 13, 1, "01", "337n", nullptr},  // KG PER m²
    {"3400", "3405", true, true, 13, 1, "00,01", "340n", nullptr},  // GROSS WEIGHT (lb)
    {"3410", "3415", true, true, 13, 1, "00,01", "341n", nullptr},  // LENGTH (in), log
    {"3420", "3425", true, true, 13, 1, "00,01", "342n", nullptr},  // LENGTH (ft), log
    {"3430", "3435", true, true, 13, 1, "00,01", "343n", nullptr},  // LENGTH (yd), log
    {"3440", "3445", true, true, 13, 1, "00,01", "344n", nullptr},  // WIDTH (in), log
    {"3450", "3455", true, true, 13, 1, "00,01", "345n", nullptr},  // WIDTH (ft), log
    {"3460", "3465", true, true, 13, 1, "00,01", "346n", nullptr},  // WIDTH (yd), log
    {"3470", "3475", true, true, 13, 1, "00,01", "347n", nullptr},  // HEIGHT (in), log
    {"3480", "3485", true, true, 13, 1, "00,01", "348n", nullptr},  // HEIGHT (ft), log
    {"3490", "3495", true, true, 13, 1, "00,01", "349n", nullptr},  // HEIGHT (yd), log
    {"3500", "3505", true, true, 13, 1, "01,02", "350n", nullptr},  // AREA (in²)
    {"3510", "3515", true, true, 13, 1, "01,02", "351n", nullptr},  // AREA (ft²)
    {"3520", "3525", true, true, 13, 1, "01,02", "352n", nullptr},  // AREA (yd²)
    {"3530", "3535", true, true, 13, 1, "00,01", "353n", nullptr},  // AREA (in²), log
    {"3540", "3545", true, true, 13, 1, "00,01", "354n", nullptr},  // AREA (ft²), log
    {"3550", "3555", true, true, 13, 1, "00,01", "355n", nullptr},  // AREA (yd²), log
    {"3560", "3565", true, true, 13, 1, "01,02", "356n", nullptr},  // NET WEIGHT (t oz)
    {"3570", "3575", true, true, 13, 1, "01,02", "357n", nullptr},  // NET VOLUME (oz)
    {"3600", "3605", true, true, 13, 1, "01,02", "360n", nullptr},  // NET VOLUME (qt)
    {"3610", "3615", true, true, 13, 1, "01,02", "361n", nullptr},  // NET VOLUME (gal.)
    {"3620", "3625", true, true, 13, 1, "00,01", "362n", nullptr},  // VOLUME (qt), log
    {"3630", "3635", true, true, 13, 1, "00,01", "363n", nullptr},  // VOLUME (gal.), log
    {"3640", "3645", true, true, 13, 1, "01,02", "364n", nullptr},  // VOLUME (in³)
    {"3650", "3655", true, true, 13, 1, "01,02", "365n", nullptr},  // VOLUME (ft³)
    {"3660", "3665", true, true, 13, 1, "01,02", "366n", nullptr},  // VOLUME (yd³)
    {"3670", "3675", true, true, 13, 1, "00,01", "367n", nullptr},  // VOLUME (in³), log
    {"3680", "3685", true, true, 13, 1, "00,01", "368n", nullptr},  // VOLUME (ft³), log
    {"3690", "3695", true, true, 13, 1, "00,01", "369n", nullptr},  // VOLUME (yd³), log
    {"37", "37", false, true, 12, 1, "00 02,8026", "", nullptr},  // COUNT
    {"3900", "3909", false, true, 14, 1, "255,8020", "390n,391n,394n,8111", nullptr},  // AMOUNT
    {"3910", "3919", false, true, 15, 2, "8020", "391n", nullptr},  // AMOUNT
    {"3920", "3929", false, true, 14, 1, "01 30,31nn,32nn,35nn,36nn", "392n,393n", nullptr},  // PRICE
    {"3930", "3939", false, true, 15, 2, "30,31nn,32nn,35nn,36nn", "393n", nullptr},  // PRICE
    {"3940", "3943", false, true, 17, 1, "255", "394n,8111", nullptr},  // PRCNT OFF
    {"3950", "3955", false, true, 13, 1, "30,31nn,32nn,35nn,36nn", "392n,393n,395n,8005", nullptr},  // PRICE/UoM
    {"400", "400", false, true, 6, 1, "", "", nullptr},  // ORDER NUMBER
    {"401", "401", false, true, 18, 1, "", "", ""},  // GINC
    {"402", "402", false, true, 19, 1, "", "", ""},  // GSIN
    {"403", "403", false, true, 6, 1, "00", "", nullptr},  // ROUTE
    {"410", "410", true, true, 20, 1, "", "", nullptr},  // SHIP TO LOC
    {"411", "411", true, true, 20, 1, "", "", nullptr},  // BILL TO
    {"412", "412", true, true, 20, 1, "", "", nullptr},  // PURCHASE FROM
    {"413", "413", true, true, 20, 1, "", "", nullptr},  // SHIP FOR LOC
    {"414", "414", true, true, 20, 1, "", "", "254|7040"},  // LOC No.
    {"415", "415", true, true, 20, 1, "8020", "", "8020"},  // PAY TO
    {"416", "416", true, true, 20, 1, "", "", nullptr},  // PROD/SERV LOC
    {"417", "417", true, true, 20, 1, "", "", "7040"},  // PARTY
    {"420", "420", false, true, 2, 1, "", "421", nullptr},  // SHIP TO POST
    {"421", "421", false, true, 21, 2, "", "4307", nullptr},  // SHIP TO POST
    {"422", "422", false, true, 23, 1, "01,02,8006,8026", "426", nullptr},  // ORIGIN
    {"423", "423", false, true, 24, 5, "01,02", "426", nullptr},  // COUNTRY - INITIAL PROCESS
    {"424", "424", false, true, 23, 1, "01,02", "426", nullptr},  // COUNTRY - PROCESS
    {"425", "425", false, true, 24, 5, "01,02", "426", nullptr},  // COUNTRY - DISASSEMBLY
    {"426", "426", false, true, 23, 1, "01,02", "", nullptr},  // COUNTRY - FULL PROCESS
    {"427", "427", false, true, 29, 1, "01,02 422", "", nullptr},  // ORIGIN SUBDIVISION
    {"4300", "4300", false, true, 30, 1, "00", "", nullptr},  // SHIP TO COMP
    {"4301", "4301", false, true, 30, 1, "00", "", nullptr},  // SHIP TO NAME
    {"4302", "4302", false, true, 31, 1, "00", "", nullptr},  // SHIP TO ADD1
    {"4303", "4303", false, true, 31, 1, "4302", "", nullptr},  // SHIP TO ADD2
    {"4304", "4304", false, true, 31, 1, "00", "", nullptr},  // SHIP TO SUB
    {"4305", "4305", false, true, 31, 1, "00", "", nullptr},  // SHIP TO LOC
    {"4306", "4306", false, true, 31, 1, "00", "", nullptr},  // SHIP TO REG
    {"4307", "4307", false, true, 32, 1, "00", "", nullptr},  // SHIP TO COUNTRY
    {"4308", "4308", false, true, 6, 1, "00", "", nullptr},  // SHIP TO PHONE
    {"4309", "4309", false, true, 33, 2, "00", "", nullptr},  // SHIP TO GEO
    {"4310", "4310", false, true, 30, 1, "00", "", nullptr},  // RTN TO COMP
    {"4311", "4311", false, true, 30, 1, "00", "", nullptr},  // RTN TO NAME
    {"4312", "4312", false, true, 31, 1, "00", "", nullptr},  // RTN TO ADD1
    {"4313", "4313", false, true, 31, 1, "4312", "", nullptr},  // RTN TO ADD2
    {"4314", "4314", false, true, 31, 1, "00", "", nullptr},  // RTN TO SUB
    {"4315", "4315", false, true, 31, 1, "00", "", nullptr},  // RTN TO LOC
    {"4316", "4316", false, true, 31, 1, "00", "", nullptr},  // RTN TO REG
    {"4317", "4317", false, true, 32, 1, "00", "", nullptr},  // RTN TO COUNTRY
    {"4318", "4318", false, true, 2, 1, "00", "", nullptr},  // RTN TO POST
    {"4319", "4319", false, true, 6, 1, "00", "", nullptr},  // RTN TO PHONE
    {"4320", "4320", false, true, 30, 1, "00", "", nullptr},  // SRV DESCRIPTION
    {"4321", "4321", false, true, 35, 1, "00", "", nullptr},  // DANGEROUS GOODS
    {"4322", "4322", false, true, 35, 1, "00", "", nullptr},  // AUTH TO LEAVE
    {"4323", "4323", false, true, 35, 1, "00", "", nullptr},  // SIG REQUIRED
    {"4324", "4324", false, true, 36, 2, "00", "", nullptr},  // NOT BEF DEL DT
    {"4325", "4325", false, true, 36, 2, "00", "", nullptr},  // NOT AFT DEL DT
    {"4326", "4326", false, true, 38, 1, "00", "", nullptr},  // REL DATE
    {"4330", "4330", false, true, 39, 2, "00", "4331", nullptr},  // MAX TEMP F.
    {"4331", "4331", false, true, 39, 2, "00", "4330", nullptr},  // MAX TEMP C.
    {"4332", "4332", false, true, 39, 2, "00", "4333", nullptr},  // MIN TEMP F.
    {"4333", "4333", false, true, 39, 2, "00", "4332", nullptr},  // MIN TEMP C.
    {"7001", "7001", false, true, 41, 1, "01,02,8006,8026", "", nullptr},  // NSN
    {"7002", "7002", false, true, 6, 1, "01,02", "", nullptr},  // MEAT CUT
    {"7003", "7003", false, true, 42, 2, "01,02", "", nullptr},  // EXPIRY TIME
    {"7004", "7004", false, true, 44, 1, "01 10", "", nullptr},  // ACTIVE POTENCY
    {"7005", "7005", false, true, 45, 1, "01,02", "", nullptr},  // CATCH AREA
    {"7006", "7006", false, true, 38, 1, "01,02", "", nullptr},  // FIRST FREEZE DATE
    {"7007", "7007", false, true, 46, 2, "01,02", "", nullptr},  // HARVEST DATE
    {"7008", "7008", false, true, 29, 1, "01,02", "", nullptr},  // AQUATIC SPECIES
    {"7009", "7009", false, true, 48, 1, "01,02", "", nullptr},  // FISHING GEAR TYPE
    {"7010", "7010", false, true, 49, 1, "01,02", "", nullptr},  // PROD METHOD
    {"7011", "7011", false, true, 50, 2, "01,02", "", nullptr},  // TEST BY DATE
    {"7020", "7020", false, true, 2, 1, "01,8006 416", "", nullptr},  // REFURB LOT
    {"7021", "7021", false, true, 2, 1, "01,8006", "", nullptr},  // FUNC STAT
    {"7022", "7022", false, true, 2, 1, "7021", "", nullptr},  // REV STAT
    {"7023", "7023", false, true, 18, 1, "", "", nullptr},  // GIAI - ASSEMBLY
    {"7030", "7030", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 0
    {"7031", "7031", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 1
    {"7032", "7032", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 2
    {"7033", "7033", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 3
    {"7034", "7034", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 4
    {"7035", "7035", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 5
    {"7036", "7036", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 6
    {"7037", "7037", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 7
    {"7038", "7038", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 8
    {"7039", "7039", false, true, 52, 2, "01,02", "", nullptr},  // PROCESSOR # 9
    {"7040", "7040", false, false, 54, 4, "", "", nullptr},  // UIC+EXT
    {"7041", "7041", false, false, 58, 1, "00", "", nullptr},  // UFRGT UNIT TYPE
    {"710", "710", false, true, 2, 1, "01", "", nullptr},  // NHRN PZN
    {"711", "711", false, true, 2, 1, "01", "", nullptr},  // NHRN CIP
    {"712", "712", false, true, 2, 1, "01", "", nullptr},  // NHRN CN
    {"713", "713", false, true, 2, 1, "01", "", nullptr},  // NHRN DRN
    {"714", "714", false, true, 2, 1, "01", "", nullptr},  // NHRN AIM
    {"715", "715", false, true, 2, 1, "01", "", nullptr},  // NHRN NDC
    {"716", "716", false, true, 2, 1, "01", "", nullptr},  // NHRN AIC
    {"7230", "7230", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 1
    {"7231", "7231", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 2
    {"7232", "7232", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 3
    {"7233", "7233", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 4
    {"7234", "7234", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 5
    {"7235", "7235", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 6
    {"7236", "7236", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 7
    {"7237", "7237", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 8
    {"7238", "7238", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 9
    {"7239", "7239", false, true, 59, 2, "01,8004", "", nullptr},  // CERT # 10
    {"7240", "7240", false, true, 2, 1, "01,8006", "", nullptr},  // PROTOCOL
    {"7241", "7241", false, true, 61, 1, "8017,8018", "", nullptr},  // AIDC MEDIA TYPE
    {"7242", "7242", false, true, 62, 1, "8017,8018", "", nullptr},  // VCN
    {"7250", "7250", false, true, 63, 1, "8018", "7251", nullptr},  // DOB
    {"7251", "7251", false, true, 64, 2, "8018", "7250", nullptr},  // DOB TIME
    {"7252", "7252", false, true, 66, 1, "8018", "", nullptr},  // BIO SEX
    {"7253", "7253", false, true, 67, 1, "8017,8018", "7256,7259", nullptr},  // FAMILY NAME
    {"7254", "7254", false, true, 67, 1, "8017,8018", "7256,7259", nullptr},  // GIVEN NAME
    {"7255", "7255", false, true, 48, 1, "8017,8018", "7256,7259", nullptr},  // SUFFIX
    {"7256", "7256", false, true, 68, 1, "8017,8018", "", nullptr},  // FULL NAME
    {"7257", "7257", false, true, 31, 1, "8018", "", nullptr},  // PERSON ADDR
    {"7258", "7258", false, true, 69, 1, "8018+7259", "", nullptr},  // BIRTH SEQUENCE
    {"7259", "7259", false, true, 67, 1, "8018", "7256", nullptr},  // BABY
    {"8001", "8001", false, true, 70, 5, "01", "", nullptr},  // DIMENSIONS
    {"8002", "8002", false, true, 2, 1, "", "", nullptr},  // CMT No.
    {"8003", "8003", false, true, 75, 3, "", "", ""},  // GRAI
    {"8004", "8004", false, true, 18, 1, "", "", "7040"},  // GIAI
    {"8005", "8005", false, true, 13, 1, "01,02", "", nullptr},  // PRICE PER UNIT
    {"8006", "8006", false, true, 78, 2, "", "01,37", "22,10,21"},  // ITIP
    {"8007", "8007", false, true, 80, 1, "415", "", nullptr},  // IBAN
    {"8008", "8008", false, true, 81, 4, "01,02", "", nullptr},  // PROD TIME
    {"8009", "8009", false, true, 85, 1, "00,01", "", nullptr},  // OPTSEN
    {"8010", "8010", false, true, 86, 1, "", "", "8011"},  // CPID
    {"8011", "8011", false, false, 87, 1, "8010", "", nullptr},  // CPID SERIAL
    {"8012", "8012", false, true, 2, 1, "01,8006", "", nullptr},  // VERSION
    {"8013", "8013", false, true, 88, 1, "", "", ""},  // GMN
    {"8014", "8014", false, false, 89, 1, "01", "", nullptr},  // MUDI
    {"8017", "8017", false, true, 90, 1, "", "8018", "8019"},  // GSRN - PROVIDER
    {"8018", "8018", false, true, 90, 1, "", "8017", "8019"},  // GSRN - RECIPIENT
    {"8019", "8019", false, false, 91, 1, "8017,8018", "", nullptr},  // SRIN
    {"8020", "8020", false, false, 62, 1, "415", "", nullptr},  // REF No.
    {"8026", "8026", false, true, 78, 2, "37", "02,8006", nullptr},  // ITIP CONTENT
    {"8030", "8030", false, true, 92, 1, "00,01+21,253,255,8003,8004,8006+21,8010+8011,8017,8018", "", nullptr},  // DIGSIG
    {"8110", "8110", false, true, 93, 1, "", "", nullptr},
    {"8111", "8111", false, true, 17, 1, "255", "", nullptr},  // POINTS
    {"8112", "8112", false, true, 94, 1, "", "", nullptr},
    {"8200", "8200", false, false, 95, 1, "01", "", nullptr},  // PRODUCT URL
    {"90", "90", false, true, 6, 1, "", "", nullptr},  // INTERNAL
    {"91", "99", false, true, 96, 1, "", "", nullptr},  // INTERNAL
};
// clang-format on

}  // namespace

std::span<const Entry> Entries() { return kEntries; }

std::span<const Component> ComponentsOf(const Entry &entry) {
    return std::span<const Component>(kComponents)
        .subspan(entry.firstComponent, entry.componentCount);
}

}  // namespace qmgs1
