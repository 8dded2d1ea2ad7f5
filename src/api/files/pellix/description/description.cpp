/*
 * Supplies the lookup tables for the collector's codes. Each function builds its table in a local
 * static on the first call and returns the same object by const reference from then on, so
 * pointers got from find stay usable while the program runs. Most tables are written out entry by
 * entry, while the two resolution tables are computed by doubling. Lookup compares codes and
 * ignores positions, but walking a table yields the order written here. The compiler does not
 * check completeness: an enumeration member without an entry makes find return nullptr and at
 * throw UnknownCodeError.
 */
#include "api/files/pellix/description/description.h"

namespace tervalis::pellix::description {

// Codes need not be contiguous: NONE is 255 but sits third. Its entry gives the channel code
// written by the default header a name.
const CodeTable<ChannelsEnum, QString>& channels_names()
{
    static const CodeTable<ChannelsEnum, QString> table{
        {ChannelsEnum::A, QStringLiteral("A")},
        {ChannelsEnum::B, QStringLiteral("B")},
        {ChannelsEnum::NONE, QStringLiteral("Не указан")},
    };
    return table;
}

// Codes 0 to 13 and 255 have entries; 14 to 254 have none. Colours repeat, with 4 to 7 sharing
// one, 8 to 11 another, and NO and NONE both white, so a colour does not identify a status. The
// code or the key does.
const CodeTable<StatusesEnum, StatusInfo>& statuses_info()
{
    using S = StatusesEnum;
    // The inner braces fill StatusInfo in declaration order: key, name, colour. All three are
    // QString, so swapped texts still compile. The key repeats the member name by hand and must be
    // changed along with it.
    static const CodeTable<StatusesEnum, StatusInfo> table{
        {S::NO, {QStringLiteral("NO"), QStringLiteral("Нет данных"), QStringLiteral("#FFFFFF")}},
        {S::ALARM_UNDEF,
         {QStringLiteral("ALARM_UNDEF"), QStringLiteral("Сигнализация не определена"), QStringLiteral("#3333CC")}},
        {S::DATA_NORMAL, {QStringLiteral("DATA_NORMAL"), QStringLiteral("«НОРМА»"), QStringLiteral("#00FF00")}},
        {S::ATTENTION, {QStringLiteral("ATTENTION"), QStringLiteral("«ВНИМАНИЕ»"), QStringLiteral("#FFFF00")}},
        {S::PROG_WARNING,
         {QStringLiteral("PROG_WARNING"), QStringLiteral("Прогнозируемое «ПРЕДУПРЕЖДЕНИЕ»"), QStringLiteral("#FF6600")}},
        {S::REL_WARNING,
         {QStringLiteral("REL_WARNING"), QStringLiteral("«ПРЕДУПРЕЖДЕНИЕ» по относительному изменению"),
          QStringLiteral("#FF6600")}},
        {S::MASK_WARNING,
         {QStringLiteral("MASK_WARNING"), QStringLiteral("«ПРЕДУПРЕЖДЕНИЕ» по спектральной маске"),
          QStringLiteral("#FF6600")}},
        {S::WARNING, {QStringLiteral("WARNING"), QStringLiteral("«ПРЕДУПРЕЖДЕНИЕ»"), QStringLiteral("#FF6600")}},
        {S::PROG_ALARM,
         {QStringLiteral("PROG_ALARM"), QStringLiteral("Прогнозируемая «АВАРИЯ»"), QStringLiteral("#FF0000")}},
        {S::REL_ALARM,
         {QStringLiteral("REL_ALARM"), QStringLiteral("«АВАРИЯ» по относительному изменению"), QStringLiteral("#FF0000")}},
        {S::MASK_ALARM,
         {QStringLiteral("MASK_ALARM"), QStringLiteral("«АВАРИЯ» по спектральной маске"), QStringLiteral("#FF0000")}},
        {S::ALARM, {QStringLiteral("ALARM"), QStringLiteral("«АВАРИЯ»"), QStringLiteral("#FF0000")}},
        {S::INVALID_DATA, {QStringLiteral("INVALID_DATA"), QStringLiteral("«НЕДОСТОВЕРНОСТЬ»"), QStringLiteral("#800080")}},
        {S::DATA_MISMATCH,
         {QStringLiteral("DATA_MISMATCH"), QStringLiteral("«НЕСООТВЕТСТВИЕ»"), QStringLiteral("#00FFFF")}},
        {S::NONE, {QStringLiteral("NONE"), QStringLiteral("Неверный код"), QStringLiteral("#FFFFFF")}},
    };
    return table;
}

// The one-letter keys are unique only within their own table. Here D is micrometres, while in
// data_types_info() D is the peak-to-peak value, so a key means nothing without its table.
const CodeTable<UnitsOfMeasure, UnitOfMeasureInfo>& units_of_measure_info()
{
    using U = UnitsOfMeasure;
    static const CodeTable<UnitsOfMeasure, UnitOfMeasureInfo> table{
        {U::M_S2, {QStringLiteral("A"), QStringLiteral("М/С^2"), QStringLiteral("Виброускорение/акселерометр")}},
        {U::MM_S, {QStringLiteral("V"), QStringLiteral("ММ/СЕК"), QStringLiteral("Виброскорость/велометр")}},
        {U::MICROMETRE, {QStringLiteral("D"), QStringLiteral("МКМ"), QStringLiteral("Вибросмещение/проксиметр")}},
        {U::AMP, {QStringLiteral("C"), QStringLiteral("АМПЕР"), QStringLiteral("Электрика/Токовые клещи")}},
        {U::PASCAL, {QStringLiteral("N"), QStringLiteral("Па"), QStringLiteral("Акустика/Микрофон")}},
        {U::C, {QStringLiteral("T"), QStringLiteral("ГРАД С"), QStringLiteral("Температура/Пирометр")}},
        {U::USER_DEFINED,
         {QStringLiteral("U"), QStringLiteral("Произвольные"), QStringLiteral("Задаются для точек ручного ввода")}},
    };
    return table;
}

// These codes do not run parallel to UnitsOfMeasure: 3 is ACOUSTIC here but AMP there, and 2 is
// ELECTRIC here but MICROMETRE there. Converting between the two needs an explicit mapping, not a
// cast.
const CodeTable<PointTypes, PointTypeInfo>& points_types_info()
{
    using P = PointTypes;
    static const CodeTable<PointTypes, PointTypeInfo> table{
        {P::MANUAL_INPUT, {QStringLiteral("Ручной ввод"), QStringLiteral("Ввод данных вручную с клавиатуры прибора")}},
        {P::VIBRATION,
         {QStringLiteral("Вибрация"), QStringLiteral("Измерения с помощью штатного вибродатчика прибора")}},
        {P::ELECTRIC, {QStringLiteral("Электрика"), QStringLiteral("Измерения с помощью токовых клещей")}},
        {P::ACOUSTIC, {QStringLiteral("Акустика"), QStringLiteral("Измерения шума")}},
        {P::TEMPERATURE, {QStringLiteral("Температура"), QStringLiteral("Измерения пирометром")}},
    };
    return table;
}

// PEAK is 1 here but 2 in MeanTypes, though both carry the key P. Raw codes from the two fields
// must not be exchanged.
const CodeTable<DataTypes, DataTypeInfo>& data_types_info()
{
    static const CodeTable<DataTypes, DataTypeInfo> table{
        {DataTypes::RMS, {QStringLiteral("R"), QStringLiteral("СКЗ")}},
        {DataTypes::PEAK, {QStringLiteral("P"), QStringLiteral("ПИК")}},
        {DataTypes::PK_PK, {QStringLiteral("D"), QStringLiteral("РАЗМАХ")}},
    };
    return table;
}

const CodeTable<PhaseCorrections, QString>& phase_corrections_names()
{
    static const CodeTable<PhaseCorrections, QString> table{
        {PhaseCorrections::CONSTANT, QStringLiteral("Постоянная")},
        {PhaseCorrections::LINEAR, QStringLiteral("Линейная")},
        {PhaseCorrections::HYPERBOLIC, QStringLiteral("Гиперболическая")},
    };
    return table;
}

// The text for RANDOM means an arbitrary direction, one not specified, rather than a random one.
// The point template starts with it.
const CodeTable<MeasureDirections, QString>& measure_directions_names()
{
    static const CodeTable<MeasureDirections, QString> table{
        {MeasureDirections::RANDOM, QStringLiteral("Произвольное")},
        {MeasureDirections::VERTICAL, QStringLiteral("Вертикальное")},
        {MeasureDirections::TRAVERSE, QStringLiteral("Поперечное")},
        {MeasureDirections::AXIAL, QStringLiteral("Осевое")},
    };
    return table;
}

// FREQUENCY here is code 3 and means natural frequencies; RangeTypes::FREQUENCY is code 1 and
// means the frequency or time range. RUNOFF covers both run-up and coast-down.
const CodeTable<MeasureMods, QString>& measure_mods_names()
{
    static const CodeTable<MeasureMods, QString> table{
        {MeasureMods::GENERAL, QStringLiteral("Основной")},
        {MeasureMods::CHARACTERISTIC, QStringLiteral("Характеристика")},
        {MeasureMods::RUNOFF, QStringLiteral("Разбег/Выбег")},
        {MeasureMods::FREQUENCY, QStringLiteral("Собственные частоты")},
        {MeasureMods::BALANCING, QStringLiteral("Балансировка")},
    };
    return table;
}

// Keys do not follow the member names: PEAK has the key O, for the overall level, and P belongs to
// PEAK_FACTOR. Deriving a key from a member's first letter would pick the wrong type.
const CodeTable<MeasureTypes, MeasureTypeInfo>& measure_types_info()
{
    using M = MeasureTypes;
    static const CodeTable<MeasureTypes, MeasureTypeInfo> table{
        {M::MANUAL_INPUT, {QStringLiteral("M"), QStringLiteral("Ручной ввод")}},
        {M::PEAK, {QStringLiteral("O"), QStringLiteral("Общий уровень")}},
        {M::PEAK_FACTOR, {QStringLiteral("P"), QStringLiteral("Пик-фактор")}},
        {M::KURTOSIS, {QStringLiteral("E"), QStringLiteral("Эксцесс")}},
        {M::AMPLITUDE, {QStringLiteral("A"), QStringLiteral("Амплитуда/фаза")}},
        {M::SPECTRUM, {QStringLiteral("S"), QStringLiteral("Спектр")}},
        {M::WAVE_FORM, {QStringLiteral("W"), QStringLiteral("Форма сигнала")}},
    };
    return table;
}

// The enumeration is RangeTypes and the info record is RangeType, one letter apart. FREQUENCY has
// an empty description, so a view that shows this text must cope with none.
const CodeTable<RangeTypes, RangeType>& range_types()
{
    using R = RangeTypes;
    static const CodeTable<RangeTypes, RangeType> table{
        {R::STANDARD,
         {QStringLiteral("S"), QStringLiteral("СТАНДАРТНЫЙ"), QStringLiteral("Всегда для ручного ввода и 1/3 – спектра")}},
        {R::FREQUENCY, {QStringLiteral("F"), QStringLiteral("ЧАСТОТНЫЙ/ВРЕМЕННОЙ"), QString()}},
        {R::HARMONIC, {QStringLiteral("H"), QStringLiteral("ГАРМОНИЧЕСКИЙ/СИНХРОННЫЙ"), QStringLiteral("Всегда для А/Ф")}},
        {R::ENVELOPE,
         {QStringLiteral("E"), QStringLiteral("ОГИБАЮЩАЯ/ВЧ ДИАПАЗОН"),
          QStringLiteral("Для спектров, сигналов и общего уровня")}},
        {R::OCTAVE, {QStringLiteral("T"), QStringLiteral("1/3-ОКТАВНЫЙ"), QStringLiteral("Только для спектров")}},
    };
    return table;
}

namespace {

// Gives code n the value first * 2^n. With first = 100, code 0 gives 100, code 3 gives 800 and
// code 12 gives 409600, matching the numbers in the SpectrumResolutions member names. With first =
// 256, code 12 gives 1048576, still far below the limit of a 32-bit int.
template <class E>
CodeTable<E, int> doubling_table(int first)
{
    std::vector<std::pair<E, int>> entries;
    // 12 is the last member of both enumerations that use this template. The bound is not tied to
    // them: a new member 13 would get no entry until it is raised, and a higher bound alone would
    // add codes that have no member.
    for (int code = 0; code <= 12; ++code)
        entries.emplace_back(static_cast<E>(code), first << code);
    return CodeTable<E, int>(entries);
}

}  // namespace

// Values are spectral lines. The same stored code means something else in sample_sizes(): code 2
// is 400 lines here but 1024 samples there, so the measurement type must decide which table is
// used.
const CodeTable<SpectrumResolutions, int>& spectrum_resolutions()
{
    static const CodeTable<SpectrumResolutions, int> table = doubling_table<SpectrumResolutions>(100);
    return table;
}

// For every code the sample count is 2.56 times the line count of spectrum_resolutions(), as with
// 2048 and 800 for code 3. Changing one starting value alone breaks that ratio.
const CodeTable<SampleSizes, int>& sample_sizes()
{
    static const CodeTable<SampleSizes, int> table = doubling_table<SampleSizes>(256);
    return table;
}

// By these descriptions LINEAR and PEAK stop at a set count, LINEAR also offering an automatic
// end, while NO and EXPONENTIAL run until the operator stops them.
const CodeTable<MeanTypes, MeanTypeInfo>& mean_types_info()
{
    using M = MeanTypes;
    static const CodeTable<MeanTypes, MeanTypeInfo> table{
        {M::NO, {QStringLiteral("N"), QStringLiteral("Без усреднений"), QStringLiteral("Ввод до остановки оператором")}},
        {M::LINEAR,
         {QStringLiteral("L"), QStringLiteral("Линейные"),
          QStringLiteral("Ввод до достижения заданного количества или АВТО")}},
        {M::PEAK,
         {QStringLiteral("P"), QStringLiteral("Пиковые"), QStringLiteral("Ввод до достижения заданного количества")}},
        {M::EXPONENTIAL,
         {QStringLiteral("E"), QStringLiteral("Экспоненциальные"), QStringLiteral("Ввод до остановки оператором")}},
    };
    return table;
}

// Code 0 is the rectangular window, which the capture template writes, so it is a real choice and
// not a mark for an unset window.
const CodeTable<WindowTypes, QString>& window_types_names()
{
    static const CodeTable<WindowTypes, QString> table{
        {WindowTypes::RECTANGULAR, QStringLiteral("Прямоугольное")},
        {WindowTypes::HANN, QStringLiteral("Ханнинга")},
        {WindowTypes::USER_DEFINED, QStringLiteral("Пользователя")},
    };
    return table;
}

// The capture template starts with FREE and leaves its launch level, mode and slope at 255.
// Choosing another type there does not fill them in.
const CodeTable<LaunchType, QString>& launch_types_names()
{
    static const CodeTable<LaunchType, QString> table{
        {LaunchType::FREE, QStringLiteral("Свободный")},
        {LaunchType::MARKER, QStringLiteral("По отметчику")},
        {LaunchType::THRESHOLD, QStringLiteral("По порогу")},
    };
    return table;
}

// Has entries for 0 and 1 only. An unset code of 255 makes at throw, so use find or contains where
// the field may be unset.
const CodeTable<LaunchMode, QString>& launch_modes_names()
{
    static const CodeTable<LaunchMode, QString> table{
        {LaunchMode::LAUNCH, QStringLiteral("Запуск")},
        {LaunchMode::STOP, QStringLiteral("Остановка")},
    };
    return table;
}

// As with the launch modes, 255 has no entry. Code 0 is the positive edge, so a zeroed field would
// read as a real choice.
const CodeTable<LaunchFront, QString>& launch_front_names()
{
    static const CodeTable<LaunchFront, QString> table{
        {LaunchFront::POSITIVE, QStringLiteral("Положительный")},
        {LaunchFront::NEGATIVE, QStringLiteral("Отрицательный")},
    };
    return table;
}

// Positions and codes differ: the first entry is UNKNOWN with code 255, the second HIGH with code
// 0. Use find or at with the code; taking the code as a list position would be off by one, giving
// UNKNOWN for 0.
const CodeTable<SignalizationType, SignalizationTypeInfo>& signalization_types_info()
{
    using S = SignalizationType;
    // The names state what raises the alarm, not the good condition: IN_RANGE alarms when the
    // value enters the set range, OUTSIDE_RANGE when it leaves it.
    static const CodeTable<SignalizationType, SignalizationTypeInfo> table{
        {S::UNKNOWN, {QStringLiteral("N"), QStringLiteral("Не определён"), QStringLiteral("Нет контроля")}},
        {S::HIGH,
         {QStringLiteral("U"), QStringLiteral("Превышение"),
          QStringLiteral("Превышение уровней внимания, предупреждения и аварии")}},
        {S::LOW,
         {QStringLiteral("L"), QStringLiteral("Снижение"),
          QStringLiteral("Снижение меньше уровней внимания, предупреждения и аварии")}},
        {S::IN_RANGE, {QStringLiteral("I"), QStringLiteral("В диапазоне"), QStringLiteral("Попадание в заданный диапазон")}},
        {S::OUTSIDE_RANGE,
         {QStringLiteral("O"), QStringLiteral("Вне диапазона"), QStringLiteral("Выход из заданного диапазона")}},
        {S::OUTSIDE_SECTOR,
         {QStringLiteral("S"), QStringLiteral("Вне сектора"), QStringLiteral("Выход из заданного сектора")}},
    };
    return table;
}

}  // namespace tervalis::pellix::description
