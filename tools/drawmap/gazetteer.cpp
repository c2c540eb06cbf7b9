#include "gazetteer.h"

const QList<RegionInfo> &regions()
{
    // Praha has no name of its own beside the letter: its capital's label,
    // "Praha", names it.
    static const QList<RegionInfo> list = {
        {QStringLiteral("CZ-PR"), u'A', QString(), QColor(0xf2, 0xa0, 0xa0),
         {50.073, 14.548}, {50.073, 14.548}, 12},
        {QStringLiteral("CZ-JM"), u'B', QStringLiteral("Jihomoravský kraj"), QColor(0xb4, 0xc8, 0xf0),
         {49.022, 16.498}, {48.905, 16.498}, 12},
        {QStringLiteral("CZ-JC"), u'C', QStringLiteral("Jihočeský kraj"), QColor(0xb8, 0xe2, 0xae),
         {49.225, 14.448}, {49.107, 14.448}, 12},
        {QStringLiteral("CZ-PA"), u'E', QStringLiteral("Pardubický kraj"), QColor(0xcd, 0xe8, 0x9c),
         {49.902, 16.168}, {49.785, 16.168}, 12},
        {QStringLiteral("CZ-KR"), u'H', QStringLiteral("Královéhradecký\nkraj"), QColor(0xf7, 0xc4, 0xd8),
         {50.516, 15.779}, {50.356, 15.763}, 12},
        {QStringLiteral("CZ-VY"), u'J', QStringLiteral("Vysočina"), QColor(0xf5, 0xd1, 0x8a),
         {49.620, 15.407}, {49.465, 15.407}, 12},
        {QStringLiteral("CZ-KA"), u'K', QStringLiteral("Karlovarský kraj"), QColor(0xf6, 0xc2, 0x9a),
         {50.185, 12.423}, {50.062, 12.737}, 11},
        {QStringLiteral("CZ-LI"), u'L', QStringLiteral("Liberecký kraj"), QColor(0x9c, 0xdc, 0xd4),
         {50.751, 14.705}, {50.633, 14.771}, 11},
        {QStringLiteral("CZ-OL"), u'M', QStringLiteral("Olomoucký\nkraj"), QColor(0xf0, 0xb4, 0x9c),
         {49.876, 17.011}, {49.705, 17.102}, 11},
        {QStringLiteral("CZ-PL"), u'P', QStringLiteral("Plzeňský kraj"), QColor(0xa8, 0xce, 0xee),
         {49.652, 12.985}, {49.534, 12.985}, 12},
        {QStringLiteral("CZ-ST"), u'S', QStringLiteral("Středočeský kraj"), QColor(0xfb, 0xe8, 0xa6),
         {49.780, 14.432}, {49.662, 14.432}, 12},
        {QStringLiteral("CZ-MO"), u'T', QStringLiteral("Moravskoslezský\nkraj"), QColor(0xe0, 0xcc, 0xf0),
         {49.897, 17.779}, {49.668, 18.176}, 12},
        {QStringLiteral("CZ-US"), u'U', QStringLiteral("Ústecký kraj"), QColor(0xcc, 0xb4, 0xe0),
         {50.463, 13.547}, {50.345, 13.547}, 12},
        {QStringLiteral("CZ-ZL"), u'Z', QStringLiteral("Zlínský\nkraj"), QColor(0xa6, 0xdb, 0xb8),
         {49.273, 17.895}, {49.118, 17.912}, 12},
    };
    return list;
}

const QList<CityInfo> &regionCapitals()
{
    static const QList<CityInfo> list = {
        {QStringLiteral("Praha"), 50.0875, 14.4214, 1},
        {QStringLiteral("České Budějovice"), 48.9745, 14.4743, 3},
        {QStringLiteral("Plzeň"), 49.7384, 13.3736, 0},
        {QStringLiteral("Karlovy Vary"), 50.2310, 12.8713, 2},
        {QStringLiteral("Ústí nad Labem"), 50.6607, 14.0323, 1},
        {QStringLiteral("Liberec"), 50.7671, 15.0562, 2},
        {QStringLiteral("Hradec Králové"), 50.2092, 15.8328, 0},
        {QStringLiteral("Pardubice"), 50.0343, 15.7812, 0},
        {QStringLiteral("Jihlava"), 49.3961, 15.5912, 3},
        {QStringLiteral("Brno"), 49.1951, 16.6068, 0},
        {QStringLiteral("Olomouc"), 49.5938, 17.2509, 3},
        {QStringLiteral("Zlín"), 49.2265, 17.6707, 1},
        {QStringLiteral("Ostrava"), 49.8209, 18.2625, 2},
    };
    return list;
}

const QList<DistrictInfo> &districts()
{
    static const QList<DistrictInfo> list = {
        // Středočeský kraj
        {QStringLiteral("BN"), QStringLiteral("CZ-ST"), 49.78, 14.69},
        {QStringLiteral("BE"), QStringLiteral("CZ-ST"), 49.96, 14.07},
        {QStringLiteral("KD"), QStringLiteral("CZ-ST"), 50.15, 14.10},
        {QStringLiteral("KO"), QStringLiteral("CZ-ST"), 50.03, 15.20},
        {QStringLiteral("KH"), QStringLiteral("CZ-ST"), 49.95, 15.27},
        {QStringLiteral("ME"), QStringLiteral("CZ-ST"), 50.35, 14.47},
        {QStringLiteral("MB"), QStringLiteral("CZ-ST"), 50.41, 14.90},
        {QStringLiteral("NB"), QStringLiteral("CZ-ST"), 50.19, 15.04},
        {QStringLiteral("PH"), QStringLiteral("CZ-ST"), 50.17, 14.75},
        {QStringLiteral("PZ"), QStringLiteral("CZ-ST"), 49.90, 14.35},
        {QStringLiteral("PB"), QStringLiteral("CZ-ST"), 49.69, 14.01},
        {QStringLiteral("RA"), QStringLiteral("CZ-ST"), 50.10, 13.73},
        // Jihočeský kraj
        {QStringLiteral("CB"), QStringLiteral("CZ-JC"), 48.97, 14.47},
        {QStringLiteral("CK"), QStringLiteral("CZ-JC"), 48.81, 14.32},
        {QStringLiteral("JH"), QStringLiteral("CZ-JC"), 49.14, 15.00},
        {QStringLiteral("PI"), QStringLiteral("CZ-JC"), 49.31, 14.15},
        {QStringLiteral("PT"), QStringLiteral("CZ-JC"), 49.01, 14.00},
        {QStringLiteral("ST"), QStringLiteral("CZ-JC"), 49.26, 13.90},
        {QStringLiteral("TA"), QStringLiteral("CZ-JC"), 49.41, 14.68},
        // Plzeňský kraj
        {QStringLiteral("DO"), QStringLiteral("CZ-PL"), 49.44, 12.93},
        {QStringLiteral("KT"), QStringLiteral("CZ-PL"), 49.40, 13.30},
        {QStringLiteral("PM"), QStringLiteral("CZ-PL"), 49.75, 13.38},
        {QStringLiteral("PJ"), QStringLiteral("CZ-PL"), 49.58, 13.45},
        {QStringLiteral("PS"), QStringLiteral("CZ-PL"), 49.88, 13.25},
        {QStringLiteral("RO"), QStringLiteral("CZ-PL"), 49.74, 13.59},
        {QStringLiteral("TC"), QStringLiteral("CZ-PL"), 49.80, 12.64},
        // Karlovarský kraj
        {QStringLiteral("CH"), QStringLiteral("CZ-KA"), 50.08, 12.37},
        {QStringLiteral("KV"), QStringLiteral("CZ-KA"), 50.23, 12.87},
        {QStringLiteral("SO"), QStringLiteral("CZ-KA"), 50.18, 12.64},
        // Ústecký kraj
        {QStringLiteral("DC"), QStringLiteral("CZ-US"), 50.78, 14.21},
        {QStringLiteral("CV"), QStringLiteral("CZ-US"), 50.46, 13.42},
        {QStringLiteral("LT"), QStringLiteral("CZ-US"), 50.53, 14.13},
        {QStringLiteral("LN"), QStringLiteral("CZ-US"), 50.36, 13.80},
        {QStringLiteral("MO"), QStringLiteral("CZ-US"), 50.50, 13.64},
        {QStringLiteral("TP"), QStringLiteral("CZ-US"), 50.64, 13.82},
        {QStringLiteral("UL"), QStringLiteral("CZ-US"), 50.66, 14.03},
        // Liberecký kraj
        {QStringLiteral("CL"), QStringLiteral("CZ-LI"), 50.69, 14.54},
        {QStringLiteral("JN"), QStringLiteral("CZ-LI"), 50.72, 15.17},
        {QStringLiteral("LB"), QStringLiteral("CZ-LI"), 50.77, 15.06},
        {QStringLiteral("SM"), QStringLiteral("CZ-LI"), 50.60, 15.33},
        // Královéhradecký kraj
        {QStringLiteral("HK"), QStringLiteral("CZ-KR"), 50.21, 15.83},
        {QStringLiteral("JC"), QStringLiteral("CZ-KR"), 50.44, 15.35},
        {QStringLiteral("NA"), QStringLiteral("CZ-KR"), 50.42, 16.16},
        {QStringLiteral("RK"), QStringLiteral("CZ-KR"), 50.16, 16.27},
        {QStringLiteral("TU"), QStringLiteral("CZ-KR"), 50.56, 15.91},
        // Pardubický kraj
        {QStringLiteral("CR"), QStringLiteral("CZ-PA"), 49.95, 15.79},
        {QStringLiteral("PU"), QStringLiteral("CZ-PA"), 50.04, 15.78},
        {QStringLiteral("SY"), QStringLiteral("CZ-PA"), 49.76, 16.47},
        {QStringLiteral("UO"), QStringLiteral("CZ-PA"), 49.97, 16.39},
        // Kraj Vysočina
        {QStringLiteral("HB"), QStringLiteral("CZ-VY"), 49.61, 15.58},
        {QStringLiteral("JI"), QStringLiteral("CZ-VY"), 49.40, 15.59},
        {QStringLiteral("PE"), QStringLiteral("CZ-VY"), 49.43, 15.22},
        {QStringLiteral("TR"), QStringLiteral("CZ-VY"), 49.21, 15.88},
        {QStringLiteral("ZR"), QStringLiteral("CZ-VY"), 49.56, 15.94},
        // Jihomoravský kraj
        {QStringLiteral("BK"), QStringLiteral("CZ-JM"), 49.36, 16.64},
        {QStringLiteral("BM"), QStringLiteral("CZ-JM"), 49.20, 16.61},
        {QStringLiteral("BO"), QStringLiteral("CZ-JM"), 49.15, 16.35},
        {QStringLiteral("BV"), QStringLiteral("CZ-JM"), 48.76, 16.88},
        {QStringLiteral("HO"), QStringLiteral("CZ-JM"), 48.85, 17.13},
        {QStringLiteral("VY"), QStringLiteral("CZ-JM"), 49.28, 16.99},
        {QStringLiteral("ZN"), QStringLiteral("CZ-JM"), 48.86, 16.05},
        // Olomoucký kraj
        {QStringLiteral("JE"), QStringLiteral("CZ-OL"), 50.23, 17.20},
        {QStringLiteral("OC"), QStringLiteral("CZ-OL"), 49.59, 17.25},
        {QStringLiteral("PV"), QStringLiteral("CZ-OL"), 49.47, 17.11},
        {QStringLiteral("PR"), QStringLiteral("CZ-OL"), 49.46, 17.45},
        {QStringLiteral("SU"), QStringLiteral("CZ-OL"), 49.97, 16.97},
        // Zlínský kraj
        {QStringLiteral("KM"), QStringLiteral("CZ-ZL"), 49.30, 17.39},
        {QStringLiteral("UH"), QStringLiteral("CZ-ZL"), 49.07, 17.46},
        {QStringLiteral("VS"), QStringLiteral("CZ-ZL"), 49.34, 17.99},
        {QStringLiteral("ZL"), QStringLiteral("CZ-ZL"), 49.22, 17.67},
        // Moravskoslezský kraj
        {QStringLiteral("BR"), QStringLiteral("CZ-MO"), 49.99, 17.46},
        {QStringLiteral("FM"), QStringLiteral("CZ-MO"), 49.68, 18.35},
        {QStringLiteral("KI"), QStringLiteral("CZ-MO"), 49.85, 18.54},
        {QStringLiteral("NJ"), QStringLiteral("CZ-MO"), 49.59, 18.01},
        {QStringLiteral("OP"), QStringLiteral("CZ-MO"), 49.94, 17.90},
        {QStringLiteral("OV"), QStringLiteral("CZ-MO"), 49.82, 18.26},
    };
    return list;
}
