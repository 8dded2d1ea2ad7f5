<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CentralWidget</name>
    <message>
        <source>Tab opening error</source>
        <translation>Ошибка открытия вкладки</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Закрыть вкладку</translation>
    </message>
    <message>
        <source>Save changes in</source>
        <translation>Сохранить изменения в</translation>
    </message>
</context>
<context>
    <name>ComparisonNode</name>
    <message>
        <source>Comparison</source>
        <translation>Сравнение</translation>
    </message>
</context>
<context>
    <name>Config</name>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>файл не читается: %1</translation>
    </message>
    <message>
        <source>the file is not valid UTF-8 text</source>
        <translation>файл не является допустимым текстом UTF-8</translation>
    </message>
    <message>
        <source>the file holds a NUL character</source>
        <translation>файл содержит символ NUL</translation>
    </message>
    <message>
        <source>expected one YAML document, found none</source>
        <translation>ожидался один документ YAML, не найдено ни одного</translation>
    </message>
    <message>
        <source>expected one YAML document, found more</source>
        <translation>ожидался один документ YAML, найдено больше</translation>
    </message>
    <message>
        <source>the file is not YAML: %1</source>
        <translation>файл не является файлом YAML: %1</translation>
    </message>
    <message>
        <source>language: expected a text</source>
        <translation>language: ожидался текст</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>it belongs to no database</source>
        <translation>он не входит ни в одну базу данных</translation>
    </message>
    <message>
        <source>it belongs to no unit</source>
        <translation>он не входит ни в один агрегат</translation>
    </message>
    <message>
        <source>it belongs to no point</source>
        <translation>он не входит ни в одну точку</translation>
    </message>
    <message>
        <source>it belongs to no diagram</source>
        <translation>оно не входит ни в одну схему</translation>
    </message>
    <message>
        <source>it belongs to no route</source>
        <translation>он не входит ни в один маршрут</translation>
    </message>
    <message>
        <source>the point it places is missing</source>
        <translation>размещаемая точка отсутствует</translation>
    </message>
    <message>
        <source>the capture specification it names is missing</source>
        <translation>указанное задание на измерение отсутствует</translation>
    </message>
    <message>
        <source>its specification link belongs to no point</source>
        <translation>его ссылка на задание не входит ни в одну точку</translation>
    </message>
    <message>
        <source>Unit &quot;%1&quot;</source>
        <translation>Агрегат «%1»</translation>
    </message>
    <message>
        <source>Point &quot;%1&quot;</source>
        <translation>Точка «%1»</translation>
    </message>
    <message>
        <source>Capture specification &quot;%1&quot;</source>
        <translation>Задание на измерение «%1»</translation>
    </message>
    <message>
        <source>Diagram &quot;%1&quot;</source>
        <translation>Схема «%1»</translation>
    </message>
    <message>
        <source>Field of point &quot;%1&quot; on diagram &quot;%2&quot;</source>
        <translation>Поле точки «%1» на схеме «%2»</translation>
    </message>
    <message>
        <source>Route &quot;%1&quot;</source>
        <translation>Маршрут «%1»</translation>
    </message>
    <message>
        <source>Step %1 of route &quot;%2&quot;</source>
        <translation>Шаг %1 маршрута «%2»</translation>
    </message>
    <message>
        <source>the %1 &quot;%2&quot; holds a character the collector cannot store</source>
        <translation>%1 «%2» содержит символ, который прибор не может сохранить</translation>
    </message>
    <message>
        <source>the %1 &quot;%2&quot; is longer than the collector&apos;s %3 characters</source>
        <translation>%1 «%2» длиннее %3 символов, допустимых прибором</translation>
    </message>
    <message>
        <source>the %1 &quot;%2&quot; would read back from the collector as no text</source>
        <translation>%1 «%2» прибор прочитал бы как отсутствие текста</translation>
    </message>
    <message>
        <source>the %1 %2 is outside the collector&apos;s range %3 to %4</source>
        <translation>%1 %2 вне допустимого прибором диапазона от %3 до %4</translation>
    </message>
    <message>
        <source>the %1 is not a valid date and time</source>
        <translation>%1 не является допустимыми датой и временем</translation>
    </message>
    <message>
        <source>the %1 %2 is outside the collector&apos;s years %3 to %4</source>
        <translation>%1 %2 вне допустимых прибором годов с %3 по %4</translation>
    </message>
    <message>
        <source>alert type</source>
        <translation>тип аварийной сигнализации</translation>
    </message>
    <message>
        <source>number of averages</source>
        <translation>число усреднений</translation>
    </message>
    <message>
        <source>averaging type</source>
        <translation>тип усреднения</translation>
    </message>
    <message>
        <source>number of balancings</source>
        <translation>число балансировок</translation>
    </message>
    <message>
        <source>range type</source>
        <translation>тип диапазона</translation>
    </message>
    <message>
        <source>resolution type</source>
        <translation>тип разрешения</translation>
    </message>
    <message>
        <source>surface type</source>
        <translation>тип поверхности</translation>
    </message>
    <message>
        <source>capture type</source>
        <translation>тип измерения</translation>
    </message>
    <message>
        <source>units type</source>
        <translation>тип единиц</translation>
    </message>
    <message>
        <source>number of capture specifications</source>
        <translation>число заданий на измерение</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>канал</translation>
    </message>
    <message>
        <source>collector&apos;s units</source>
        <translation>единицы прибора</translation>
    </message>
    <message>
        <source>custom units</source>
        <translation>собственные единицы</translation>
    </message>
    <message>
        <source>number of measurements</source>
        <translation>число измерений</translation>
    </message>
    <message>
        <source>description</source>
        <translation>описание</translation>
    </message>
    <message>
        <source>number of diagrams</source>
        <translation>число схем</translation>
    </message>
    <message>
        <source>direction</source>
        <translation>направление</translation>
    </message>
    <message>
        <source>field&apos;s x</source>
        <translation>x поля</translation>
    </message>
    <message>
        <source>field&apos;s y</source>
        <translation>y поля</translation>
    </message>
    <message>
        <source>number of fields</source>
        <translation>число полей</translation>
    </message>
    <message>
        <source>time of the last change</source>
        <translation>время последнего изменения</translation>
    </message>
    <message>
        <source>measure type</source>
        <translation>тип величины</translation>
    </message>
    <message>
        <source>name</source>
        <translation>название</translation>
    </message>
    <message>
        <source>place in the route</source>
        <translation>место в маршруте</translation>
    </message>
    <message>
        <source>collector id</source>
        <translation>номер в приборе</translation>
    </message>
    <message>
        <source>point&apos;s x</source>
        <translation>x точки</translation>
    </message>
    <message>
        <source>point&apos;s y</source>
        <translation>y точки</translation>
    </message>
    <message>
        <source>number of points</source>
        <translation>число точек</translation>
    </message>
    <message>
        <source>number of route steps</source>
        <translation>число шагов маршрута</translation>
    </message>
    <message>
        <source>number of routes</source>
        <translation>число маршрутов</translation>
    </message>
    <message>
        <source>stationary time</source>
        <translation>время стационарности</translation>
    </message>
    <message>
        <source>synchronisation point</source>
        <translation>точка синхронизации</translation>
    </message>
    <message>
        <source>the picture has the shape (%1), not (377, 496, 3)</source>
        <translation>изображение имеет форму (%1), а не (377, 496, 3)</translation>
    </message>
</context>
<context>
    <name>DataTypes</name>
    <message>
        <source>Pellix2</source>
        <translation>Pellix2</translation>
    </message>
</context>
<context>
    <name>DynamicNode</name>
    <message>
        <source>Dynamic</source>
        <translation>Динамика</translation>
    </message>
</context>
<context>
    <name>EditorForm</name>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
</context>
<context>
    <name>FrequencyDynamicNode</name>
    <message>
        <source>Dynamic </source>
        <translation>Динамика </translation>
    </message>
</context>
<context>
    <name>Logging</name>
    <message>
        <source>The report was cancelled</source>
        <translation>Создание отчёта отменено</translation>
    </message>
    <message>
        <source>The collector&apos;s folder %1 cannot be synced: %2</source>
        <translation>Папку прибора %1 не удаётся сбросить на носитель: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 не удаётся удалить: %2</translation>
    </message>
    <message>
        <source>Locale setting error: %1 is not available</source>
        <translation>Ошибка установки локали: %1 недоступна</translation>
    </message>
    <message>
        <source>Translation loading error</source>
        <translation>Ошибка загрузки перевода</translation>
    </message>
    <message>
        <source>Start-up error</source>
        <translation>Ошибка запуска</translation>
    </message>
    <message>
        <source>Config parsing error</source>
        <translation>Ошибка разбора конфигурации</translation>
    </message>
    <message>
        <source>Configuration serialization error</source>
        <translation>Ошибка сериализации конфигурации</translation>
    </message>
    <message>
        <source>Configuration saving error</source>
        <translation>Ошибка сохранения конфигурации</translation>
    </message>
    <message>
        <source>The log file %1 cannot be opened</source>
        <translation>Не удаётся открыть файл журнала %1</translation>
    </message>
    <message>
        <source>Specification link &quot;%1&quot; skipped: the capture specification it designates is not in its unit</source>
        <translation>Ссылка на спецификацию &quot;%1&quot; пропущена: спецификация измерения, на которую она указывает, не найдена в её агрегате</translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; skipped: the point it designates is not in its unit</source>
        <translation>Поле &quot;%1&quot; пропущено: точка, на которую оно указывает, не найдена в его агрегате</translation>
    </message>
    <message>
        <source>Route connection &quot;%1&quot; skipped: the capture specification it designates is not in its unit</source>
        <translation>Связь маршрута &quot;%1&quot; пропущена: спецификация измерения, на которую она указывает, не найдена в её агрегате</translation>
    </message>
    <message>
        <source>The measurement has no acquisition date</source>
        <translation>У измерения нет даты регистрации</translation>
    </message>
    <message>
        <source>The capture tables hold no capture type %1</source>
        <translation>В таблицах измерений нет типа измерения %1</translation>
    </message>
    <message>
        <source>The capture tables hold no range type %1 of capture type %2</source>
        <translation>В таблицах измерений нет типа диапазона %1 для типа измерения %2</translation>
    </message>
    <message>
        <source>The capture tables name scale factor %1, which the measurement lacks</source>
        <translation>Таблицы измерений указывают масштабный коэффициент %1, которого нет в измерении</translation>
    </message>
    <message>
        <source>The resolution code %1 is outside the collector&apos;s table</source>
        <translation>Код разрешения %1 вне таблицы прибора</translation>
    </message>
    <message>
        <source>The complex spectrum holds %1 samples, %2 are needed</source>
        <translation>Комплексный спектр содержит %1 отсчётов, нужно %2</translation>
    </message>
    <message>
        <source>Scalar data is empty</source>
        <translation>Скалярные данные пусты</translation>
    </message>
    <message>
        <source>%1: the last %2 bytes make no whole record; they are kept unchanged</source>
        <translation>%1: последние %2 байт не составляют целой записи; они сохраняются без изменений</translation>
    </message>
    <message>
        <source>%1: the record at byte %2 cannot be read (%3); it is kept unchanged</source>
        <translation>%1: запись с байта %2 не читается (%3); она сохраняется без изменений</translation>
    </message>
    <message>
        <source>The journal beside the project &quot;%1&quot; is not this file&apos;s own: it was not applied and was kept as &quot;%2&quot;</source>
        <translation>Журнал рядом с проектом «%1» относится не к этому файлу: он не применён и сохранён как «%2»</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; is on a volume that does not lock files, and a journal was beside it: another program may have it open. The journal was kept as &quot;%2&quot;</source>
        <translation>Проект «%1» лежит на томе, который не блокирует файлы, и рядом с ним был журнал: возможно, проект открыт в другой программе. Журнал сохранён как «%2»</translation>
    </message>
    <message>
        <source>The journal &quot;%1&quot; could not be set aside: %2</source>
        <translation>Журнал «%1» не удалось отложить: %2</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; was not closed by the program that last wrote it: it was rolled back to its last save</source>
        <translation>Проект «%1» не был закрыт программой, которая последней записывала его: он возвращён к последнему сохранению</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; was removed or replaced while open: the program keeps it as it was last saved and writes it no more</source>
        <translation>Файл проекта «%1» был удалён или заменён, пока проект был открыт: программа хранит его таким, каким он был сохранён последний раз, и больше в него не пишет</translation>
    </message>
    <message>
        <source>Unknown units type %1: the curve has no units</source>
        <translation>Неизвестный тип единиц %1: у кривой нет единиц</translation>
    </message>
    <message>
        <source>No scalar value %1 for capture type %2 and range type %3: the trend is left empty</source>
        <translation>Нет скалярного значения %1 для типа измерения %2 и типа диапазона %3: тренд оставлен пустым</translation>
    </message>
    <message>
        <source>The spectrum %1 has no stored array</source>
        <translation>У спектра %1 нет сохранённого массива</translation>
    </message>
    <message>
        <source>Marker %1 at position %2 lies outside its curve</source>
        <translation>Маркер %1 в позиции %2 лежит за пределами своей кривой</translation>
    </message>
    <message>
        <source>Icon not found: %1</source>
        <translation>Значок не найден: %1</translation>
    </message>
    <message>
        <source>The time of measurement %1 cannot be read</source>
        <translation>Время измерения %1 не читается</translation>
    </message>
    <message>
        <source>The name of set %1 cannot be read</source>
        <translation>Имя набора %1 не читается</translation>
    </message>
    <message>
        <source>No tab content shows %1 yet</source>
        <translation>Для %1 пока нет содержимого вкладки</translation>
    </message>
    <message>
        <source>The picture file gives no picture size</source>
        <translation>Файл изображения не сообщает размер изображения</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels; at most %3 pixels a side and %4 megapixels are read</source>
        <translation>Изображение имеет размер %1 x %2 пикселей; читаются изображения не более %3 пикселей по стороне и не более %4 мегапикселей</translation>
    </message>
    <message>
        <source>Not enough memory for the picture</source>
        <translation>Недостаточно памяти для изображения</translation>
    </message>
    <message>
        <source>The icon %1 cannot be loaded</source>
        <translation>Не удаётся загрузить значок %1</translation>
    </message>
    <message>
        <source>A tab was asked for without a node or a content kind</source>
        <translation>Вкладка запрошена без узла или вида содержимого</translation>
    </message>
    <message>
        <source>A tab that no area holds asked for a tab</source>
        <translation>Вкладка, которой нет ни в одной области, запросила вкладку</translation>
    </message>
    <message>
        <source>A tab that no area holds asked to be replaced</source>
        <translation>Вкладка, которой нет ни в одной области, запросила замену</translation>
    </message>
    <message>
        <source>A tab area was made without a place; it goes to the main splitter</source>
        <translation>Область вкладок создана без места; она помещена в главный разделитель</translation>
    </message>
    <message>
        <source>A splitter of the central area lies outside the splitter tree</source>
        <translation>Разделитель центральной области находится вне дерева разделителей</translation>
    </message>
    <message>
        <source>A tab move names no tab area</source>
        <translation>Перемещение вкладки указывает на несуществующую область</translation>
    </message>
    <message>
        <source>A tab move names no tab</source>
        <translation>Перемещение вкладки указывает на несуществующую вкладку</translation>
    </message>
    <message>
        <source>%1 is not a regular file; it is taken as missing</source>
        <translation>%1 не является обычным файлом; он считается отсутствующим</translation>
    </message>
    <message>
        <source>%1 is damaged: the capture specifications it names are not locked</source>
        <translation>%1 повреждён: указанные в нём задания на измерение не блокируются</translation>
    </message>
    <message>
        <source>Marker %1 cannot be read</source>
        <translation>Не удаётся прочитать маркер %1</translation>
    </message>
    <message>
        <source>The measurements of %1 cannot be listed</source>
        <translation>Не удаётся получить список измерений %1</translation>
    </message>
    <message>
        <source>%1 measurements of %2 cannot be read</source>
        <translation>Не удаётся прочитать измерения %2: %1</translation>
    </message>
    <message>
        <source>The measurements cannot be dragged</source>
        <translation>Не удаётся перетащить измерения</translation>
    </message>
    <message>
        <source>its date and time &quot;%1&quot; cannot be read</source>
        <translation>не читаются его дата и время «%1»</translation>
    </message>
    <message>
        <source>The measurement %1 of %2 is left out of the report: %3</source>
        <translation>Измерение %1 задания %2 не включено в отчёт: %3</translation>
    </message>
    <message>
        <source>A measurement under a record that cannot be read %1</source>
        <translation>Измерение под записью, которую не удаётся прочитать: %1</translation>
    </message>
    <message>
        <source>A measurement under a record the collector does not hold %1</source>
        <translation>Измерение под записью, которой нет на приборе: %1</translation>
    </message>
    <message>
        <source>A measurement record cannot be read %1</source>
        <translation>Запись измерения не удаётся прочитать: %1</translation>
    </message>
    <message>
        <source>Duplicate data key %1 %2</source>
        <translation>Повторяющийся ключ данных %1: %2</translation>
    </message>
    <message>
        <source>The download&apos;s counts miss %1 measurement records</source>
        <translation>В подсчёте загрузки не хватает записей измерений: %1</translation>
    </message>
    <message>
        <source>Could not load image %1</source>
        <translation>Не удалось загрузить изображение %1</translation>
    </message>
    <message>
        <source>The paste was stopped by the user: nothing of it was kept</source>
        <translation>Вставка остановлена пользователем: ничего из неё не сохранено</translation>
    </message>
    <message>
        <source>Report plot: marker %1 (&quot;%2&quot;) at position %3 lies outside the %4 samples</source>
        <translation>График отчёта: маркер %1 («%2») в позиции %3 лежит вне %4 отсчётов</translation>
    </message>
    <message>
        <source>No frequency dynamic: the capture specification belongs to no project</source>
        <translation>Частотная динамика не открыта: спецификация измерения не принадлежит ни одному проекту</translation>
    </message>
    <message>
        <source>A style was given for a curve that is not on the plot</source>
        <translation>Задан стиль для кривой, которой нет на графике</translation>
    </message>
    <message>
        <source>The side indicators have no cursor %1</source>
        <translation>У боковых индикаторов нет курсора %1</translation>
    </message>
    <message>
        <source>The collector&apos;s database %1 without units is not in the project</source>
        <translation>Базы данных прибора %1 без агрегатов нет в проекте</translation>
    </message>
    <message>
        <source>The copy was stopped by the user: the clipboard is as it was</source>
        <translation>Копирование остановлено пользователем: буфер обмена остался прежним</translation>
    </message>
    <message>
        <source>Counting the stored measurements</source>
        <translation>Подсчёт сохранённых измерений</translation>
    </message>
    <message>
        <source>Data loading failed</source>
        <translation>Не удалось загрузить данные</translation>
    </message>
    <message>
        <source>Saving the downloaded measurements</source>
        <translation>Сохранение загруженных измерений</translation>
    </message>
    <message>
        <source>Locking the capture specifications the collector holds</source>
        <translation>Блокировка заданий на измерение, имеющихся в приборе</translation>
    </message>
    <message>
        <source>ProjectControl</source>
        <translation>Управление проектом</translation>
    </message>
    <message>
        <source>Report creation error</source>
        <translation>Ошибка создания отчёта</translation>
    </message>
    <message>
        <source>Report dialog</source>
        <translation>Окно отчётов</translation>
    </message>
    <message>
        <source>ReportStructureSelectionModel::data</source>
        <translation>Выбор структуры отчёта</translation>
    </message>
    <message>
        <source>Report structure of the database </source>
        <translation>Структура отчёта по базе данных </translation>
    </message>
    <message>
        <source>Counting the report&apos;s measurements</source>
        <translation>Подсчёт измерений отчёта</translation>
    </message>
    <message>
        <source>Data dock</source>
        <translation>Панель данных</translation>
    </message>
    <message>
        <source>Database dock</source>
        <translation>Панель базы данных</translation>
    </message>
    <message>
        <source>Paste check</source>
        <translation>Проверка вставки</translation>
    </message>
    <message>
        <source>Diagrams dock</source>
        <translation>Панель схем</translation>
    </message>
    <message>
        <source>Routes dock</source>
        <translation>Панель маршрутов</translation>
    </message>
    <message>
        <source>Sets dock</source>
        <translation>Панель наборов</translation>
    </message>
    <message>
        <source>The journal beside the project &quot;%1&quot; cannot be read (it is of a later form or damaged): it was not applied and was kept as &quot;%2&quot;</source>
        <translation>Журнал рядом с проектом «%1» не удаётся прочитать (он более поздней формы или повреждён): он не применён и сохранён как «%2»</translation>
    </message>
    <message>
        <source>Project moved</source>
        <translation>Перенос проекта</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Open tab</source>
        <translation>Открытие вкладки</translation>
    </message>
    <message>
        <source>Close project</source>
        <translation>Закрытие проекта</translation>
    </message>
    <message>
        <source>Rescue project</source>
        <translation>Спасение проекта</translation>
    </message>
    <message>
        <source>Project command</source>
        <translation>Команда проекта</translation>
    </message>
    <message>
        <source>Project change</source>
        <translation>Смена проекта</translation>
    </message>
    <message>
        <source>Device management</source>
        <translation>Работа с прибором</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Comparison tab</source>
        <translation>Вкладка сравнения</translation>
    </message>
    <message>
        <source>Dynamic tab</source>
        <translation>Вкладка динамики</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Сохранение всех вкладок</translation>
    </message>
    <message>
        <source>Window state</source>
        <translation>Состояние окна</translation>
    </message>
    <message>
        <source>Project tree filter</source>
        <translation>Фильтр дерева проекта</translation>
    </message>
    <message>
        <source>RouteOrderModel::data</source>
        <translation>Порядок маршрута</translation>
    </message>
    <message>
        <source>SetsTableModel</source>
        <translation>Таблица наборов</translation>
    </message>
    <message>
        <source>StructureTreeModel::data</source>
        <translation>Дерево структуры</translation>
    </message>
    <message>
        <source>UnitTabContent</source>
        <translation>Вкладка агрегата</translation>
    </message>
    <message>
        <source>Plot tab key</source>
        <translation>Клавиша вкладки графика</translation>
    </message>
    <message>
        <source>Plot tab, %1</source>
        <translation>Вкладка графика, %1</translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>Курсор</translation>
    </message>
    <message>
        <source>DataFrame</source>
        <translation>Кадр данных</translation>
    </message>
    <message>
        <source>DataList</source>
        <translation>Список данных</translation>
    </message>
    <message>
        <source>The cursor could not follow to the other plots</source>
        <translation>Курсор не удалось перенести на другие графики</translation>
    </message>
    <message>
        <source>The cursor could not be moved</source>
        <translation>Курсор не удалось передвинуть</translation>
    </message>
    <message>
        <source>The cursor menu failed</source>
        <translation>Сбой меню курсора</translation>
    </message>
    <message>
        <source>The indicator menu failed</source>
        <translation>Сбой меню индикаторов</translation>
    </message>
    <message>
        <source>The marker menu failed</source>
        <translation>Сбой меню маркера</translation>
    </message>
    <message>
        <source>The marker could not be created</source>
        <translation>Маркер не удалось создать</translation>
    </message>
    <message>
        <source>The marker could not be read</source>
        <translation>Маркер не удалось прочитать</translation>
    </message>
    <message>
        <source>The marker could not be deleted</source>
        <translation>Маркер не удалось удалить</translation>
    </message>
    <message>
        <source>The marker list could not be opened</source>
        <translation>Список маркеров не удалось открыть</translation>
    </message>
    <message>
        <source>The new marker could not be shown</source>
        <translation>Новый маркер не удалось показать</translation>
    </message>
    <message>
        <source>The deleted marker could not be taken off</source>
        <translation>Удалённый маркер не удалось убрать</translation>
    </message>
    <message>
        <source>The click on the plot could not be handled</source>
        <translation>Щелчок по графику не удалось обработать</translation>
    </message>
    <message>
        <source>MarkerEditDialog</source>
        <translation>Окно маркера</translation>
    </message>
    <message>
        <source>MarkerListDialog</source>
        <translation>Окно списка маркеров</translation>
    </message>
    <message>
        <source>CustomPlotItem</source>
        <translation>Элемент графика</translation>
    </message>
    <message>
        <source>PlotStyleDialog</source>
        <translation>Окно стиля графика</translation>
    </message>
    <message>
        <source>BasePlotToolbar</source>
        <translation>Панель инструментов графика</translation>
    </message>
    <message>
        <source>PropertiesItem</source>
        <translation>Свойства графика</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <source>Database upload failed</source>
        <translation>Ошибка загрузки базы данных в прибор</translation>
    </message>
    <message>
        <source>Locking the uploaded capture specifications</source>
        <translation>Блокировка загруженных заданий на измерение</translation>
    </message>
    <message>
        <source>Listing the mounted volumes</source>
        <translation>Перечисление подключённых томов</translation>
    </message>
    <message>
        <source>Error loading device %1</source>
        <translation>Ошибка чтения прибора %1</translation>
    </message>
    <message>
        <source>Database upload</source>
        <translation>Загрузка базы данных в прибор</translation>
    </message>
    <message>
        <source>Data loading</source>
        <translation>Чтение данных</translation>
    </message>
    <message>
        <source>The deletion was stopped by the user: nothing was deleted</source>
        <translation>Удаление остановлено пользователем: ничего не удалено</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; was overwritten by another program while open: the program leaves it as that program wrote it and writes it no more</source>
        <translation>Файл проекта «%1» был перезаписан другой программой, пока проект был открыт: программа оставляет его таким, каким его записала та программа, и больше в него не пишет</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n record(s) of zero bytes only hold no data; they are left out</source>
        <translation>
            <numerusform>%1: %n запись только из нулевых байтов не содержит данных; она опущена</numerusform>
            <numerusform>%1: %n записи только из нулевых байтов не содержат данных; они опущены</numerusform>
            <numerusform>%1: %n записей только из нулевых байтов не содержат данных; они опущены</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: the last %2 bytes are zero bytes only and make no record; they are left out</source>
        <translation>%1: последние %2 байт — только нулевые байты и не составляют записи; они опущены</translation>
    </message>
    <message>
        <source>%1 names the database %2, of which the collector holds no record</source>
        <translation>%1 называет базу данных %2, записей которой в приборе нет</translation>
    </message>
    <message>
        <source>%1 is damaged</source>
        <translation>%1 повреждён</translation>
    </message>
    <message>
        <source>The project named on the command line is not opened: %1</source>
        <translation>Проект, указанный в командной строке, не открыт: %1</translation>
    </message>
</context>
<context>
    <name>NameFrame</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
</context>
<context>
    <name>ParameterValue</name>
    <message>
        <source>nothing</source>
        <translation>пустое значение</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>a date and time</source>
        <translation>дата и время</translation>
    </message>
    <message>
        <source>a list of booleans</source>
        <translation>список логических значений</translation>
    </message>
    <message>
        <source>a list of integers</source>
        <translation>список целых чисел</translation>
    </message>
    <message>
        <source>a list of numbers</source>
        <translation>список чисел</translation>
    </message>
    <message>
        <source>a picture array</source>
        <translation>массив изображения</translation>
    </message>
    <message>
        <source>an integer or nothing</source>
        <translation>целое число или пустое значение</translation>
    </message>
    <message>
        <source>an alert status from 0 to 4</source>
        <translation>статус тревоги от 0 до 4</translation>
    </message>
    <message>
        <source>Parameter &quot;%1&quot; expects %2, not %3</source>
        <translation>Параметр «%1»: нужно «%2», а передано «%3»</translation>
    </message>
    <message>
        <source>Parameter &quot;%1&quot; expects %2 values, not %3</source>
        <translation>Параметр «%1»: нужно значений: %2, а передано: %3</translation>
    </message>
    <message>
        <source>Parameter &quot;%1&quot;: the value %2 is out of range</source>
        <translation>Параметр «%1»: значение %2 вне допустимого диапазона</translation>
    </message>
</context>
<context>
    <name>PellixDescription</name>
    <message>
        <source>Manual</source>
        <translation>Ручной ввод</translation>
    </message>
    <message>
        <source>Overall Level</source>
        <translation>Общий уровень</translation>
    </message>
    <message>
        <source>Crest Factor</source>
        <translation>Пик-фактор</translation>
    </message>
    <message>
        <source>Kurtosis</source>
        <translation>Эксцесс</translation>
    </message>
    <message>
        <source>Amplitude/Phase</source>
        <translation>Амплитуда/фаза</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Waveform</source>
        <translation>Временной сигнал</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Температура</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Стандартный</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Частотный</translation>
    </message>
    <message>
        <source>Temporal</source>
        <translation>Временной</translation>
    </message>
    <message>
        <source>Harmonic</source>
        <translation>Гармонический</translation>
    </message>
    <message>
        <source>Synchronous</source>
        <translation>Синхронный</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Огибающая</translation>
    </message>
    <message>
        <source>One-third octave</source>
        <translation>1/3 октавы</translation>
    </message>
    <message>
        <source>Specified value</source>
        <translation>Заданное значение</translation>
    </message>
    <message>
        <source>OL m/s²</source>
        <translation>ОУ м/с²</translation>
    </message>
    <message>
        <source>OL mm/s</source>
        <translation>ОУ мм/с</translation>
    </message>
    <message>
        <source>OL µm</source>
        <translation>ОУ мкм</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Разброс</translation>
    </message>
    <message>
        <source>Root Mean Square</source>
        <translation>СКЗ</translation>
    </message>
    <message>
        <source>Amplitude x1</source>
        <translation>Амплитуда x1</translation>
    </message>
    <message>
        <source>Phase x1</source>
        <translation>Фаза x1</translation>
    </message>
    <message>
        <source>Amplitude x2</source>
        <translation>Амплитуда x2</translation>
    </message>
    <message>
        <source>Phase x2</source>
        <translation>Фаза x2</translation>
    </message>
    <message>
        <source>Modulation (dB)</source>
        <translation>Модуляция (дБ)</translation>
    </message>
    <message>
        <source>Density (dB)</source>
        <translation>Плотность (дБ)</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Плотность</translation>
    </message>
    <message>
        <source>Modulation</source>
        <translation>Модуляция</translation>
    </message>
    <message>
        <source>Power (dB)</source>
        <translation>Мощность (дБ)</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Мощность</translation>
    </message>
    <message>
        <source>Lower (Hz)</source>
        <translation>Нижняя (Гц)</translation>
    </message>
    <message>
        <source>Upper (Hz)</source>
        <translation>Верхняя (Гц)</translation>
    </message>
    <message>
        <source>Period (ms)</source>
        <translation>Период (мс)</translation>
    </message>
    <message>
        <source>Harm (x1)</source>
        <translation>Гарм. (x1)</translation>
    </message>
    <message>
        <source>Harm (x2)</source>
        <translation>Гарм. (x2)</translation>
    </message>
    <message>
        <source>Lower (Harm)</source>
        <translation>Нижняя (гарм.)</translation>
    </message>
    <message>
        <source>Upper (Harm)</source>
        <translation>Верхняя (гарм.)</translation>
    </message>
    <message>
        <source>Range (Hz)</source>
        <translation>Диапазон (Гц)</translation>
    </message>
    <message>
        <source>Filter (Hz)</source>
        <translation>Фильтр (Гц)</translation>
    </message>
    <message>
        <source>Period (turn)</source>
        <translation>Период (об.)</translation>
    </message>
    <message>
        <source>m/s²</source>
        <translation>м/с²</translation>
    </message>
    <message>
        <source>mm/s</source>
        <translation>мм/с</translation>
    </message>
    <message>
        <source>µm</source>
        <translation>мкм</translation>
    </message>
    <message>
        <source>amp</source>
        <translation>А</translation>
    </message>
    <message>
        <source>Pa</source>
        <translation>Па</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Произвольные</translation>
    </message>
    <message>
        <source>Polished Metal</source>
        <translation>Полированный металл</translation>
    </message>
    <message>
        <source>Galvanized Metal</source>
        <translation>Оцинкованный металл</translation>
    </message>
    <message>
        <source>Oxidized Brass</source>
        <translation>Окисленная латунь</translation>
    </message>
    <message>
        <source>Oxidized Copper</source>
        <translation>Окисленная медь</translation>
    </message>
    <message>
        <source>Oxidized Steel</source>
        <translation>Окисленная сталь</translation>
    </message>
    <message>
        <source>Plastic, Paint</source>
        <translation>Пластик, краска</translation>
    </message>
    <message>
        <source>Without Averaging</source>
        <translation>Без усреднения</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Линейное</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>Пиковое</translation>
    </message>
    <message>
        <source>Exponential</source>
        <translation>Экспоненциальное</translation>
    </message>
    <message>
        <source>Not specified</source>
        <translation>Не задан</translation>
    </message>
    <message>
        <source>Above the Limit</source>
        <translation>Выше порога</translation>
    </message>
    <message>
        <source>Below the Limit</source>
        <translation>Ниже порога</translation>
    </message>
    <message>
        <source>In Range</source>
        <translation>В диапазоне</translation>
    </message>
    <message>
        <source>Out of Range</source>
        <translation>Вне диапазона</translation>
    </message>
    <message>
        <source>Outside the Sector</source>
        <translation>Вне сектора</translation>
    </message>
    <message>
        <source>Relative Alert</source>
        <translation>Относительная авария</translation>
    </message>
    <message>
        <source>Relative Warning</source>
        <translation>Относительное предупреждение</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Авария</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Warning Above</source>
        <translation>Предупреждение сверху</translation>
    </message>
    <message>
        <source>Alert Above</source>
        <translation>Авария сверху</translation>
    </message>
    <message>
        <source>Alert Below</source>
        <translation>Авария снизу</translation>
    </message>
    <message>
        <source>Warning Below</source>
        <translation>Предупреждение снизу</translation>
    </message>
    <message>
        <source>Alert Amplitude</source>
        <translation>Авария по амплитуде</translation>
    </message>
    <message>
        <source>Warning Amplitude</source>
        <translation>Предупреждение по амплитуде</translation>
    </message>
    <message>
        <source>Phase Minimum</source>
        <translation>Минимум фазы</translation>
    </message>
    <message>
        <source>Phase Maximum</source>
        <translation>Максимум фазы</translation>
    </message>
    <message>
        <source>Length (Samples)</source>
        <translation>Длина (отсчётов)</translation>
    </message>
    <message>
        <source>Resolution (Points)</source>
        <translation>Разрешение (линий)</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>No project is open</source>
        <translation>Проект не открыт</translation>
    </message>
    <message>
        <source>The report structure needs a database</source>
        <translation>Структуре отчёта нужна база данных</translation>
    </message>
    <message>
        <source>The capture specification &quot;%1&quot; is not in the project</source>
        <translation>Задания на измерение «%1» нет в проекте</translation>
    </message>
    <message>
        <source>The point is not in the route order</source>
        <translation>Точки нет в порядке маршрута</translation>
    </message>
    <message>
        <source>The capture specification is not in the route order</source>
        <translation>Задания на измерение нет в порядке маршрута</translation>
    </message>
    <message>
        <source>The capture specification has no point</source>
        <translation>У задания на измерение нет точки</translation>
    </message>
    <message>
        <source>The object is not in its owner&apos;s list</source>
        <translation>Объекта нет в списке его владельца</translation>
    </message>
    <message>
        <source>A change of the tree is already open</source>
        <translation>Изменение дерева уже начато</translation>
    </message>
    <message>
        <source>A change of the tree needs the project or an object as parent</source>
        <translation>Изменению дерева нужен родитель: проект или объект</translation>
    </message>
    <message>
        <source>Only an item in a scene can be exported</source>
        <translation>Экспортировать можно только элемент сцены</translation>
    </message>
    <message>
        <source>A graphics widget without a parent cannot be anchored</source>
        <translation>Графический элемент без родителя нельзя закрепить</translation>
    </message>
    <message>
        <source>No axis named &quot;%1&quot;</source>
        <translation>Нет оси «%1»</translation>
    </message>
    <message>
        <source>Unknown colour: &quot;%1&quot;</source>
        <translation>Неизвестный цвет: «%1»</translation>
    </message>
    <message>
        <source>A report picture cannot be encoded</source>
        <translation>Изображение отчёта не удаётся закодировать</translation>
    </message>
    <message>
        <source>A data tab needs a measurement node</source>
        <translation>Вкладке данных нужен узел измерения</translation>
    </message>
    <message>
        <source>The project tree does not show the object</source>
        <translation>Дерево проекта не показывает этот объект</translation>
    </message>
    <message>
        <source>%1 cannot show this node</source>
        <translation>%1 не может показать этот узел</translation>
    </message>
    <message>
        <source>A capture specification editor needs the node of a capture specification</source>
        <translation>Редактору задания на измерение нужен узел задания на измерение</translation>
    </message>
    <message>
        <source>The capture tables hold no entry for the current selection</source>
        <translation>В таблицах измерений нет записи для текущего выбора</translation>
    </message>
    <message>
        <source>A frequency-dynamic tab needs a frequency-dynamic node</source>
        <translation>Вкладке частотной динамики нужен узел частотной динамики</translation>
    </message>
    <message>
        <source>A comparison or trend tab needs a saved-set node</source>
        <translation>Вкладке сравнения или тренда нужен узел сохранённого набора</translation>
    </message>
    <message>
        <source>The default tab content of %1 is missing or given twice</source>
        <translation>Содержимое вкладки по умолчанию для %1 отсутствует или задано дважды</translation>
    </message>
    <message>
        <source>The tabs control has no central area</source>
        <translation>У управления вкладками нет центральной области</translation>
    </message>
    <message>
        <source>Scalar trends go to trend tabs only</source>
        <translation>Скалярные тренды открываются только во вкладках трендов</translation>
    </message>
    <message>
        <source>Measurements are compared in comparison tabs only</source>
        <translation>Измерения сравниваются только во вкладках сравнения</translation>
    </message>
    <message>
        <source>The tab content kind %1 makes no content</source>
        <translation>Вид содержимого вкладки %1 не создаёт содержимого</translation>
    </message>
    <message>
        <source>%1 is not available yet</source>
        <translation>%1 ещё недоступен</translation>
    </message>
    <message>
        <source>in &apos;{{%1}}&apos;: %2</source>
        <translation>в «{{%1}}»: %2</translation>
    </message>
    <message>
        <source>unclosed &apos;{{&apos; at offset %1</source>
        <translation>незакрытая «{{» в позиции %1</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number</source>
        <translation>%1: «%2» не является числом</translation>
    </message>
    <message>
        <source>density: density_scale is missing</source>
        <translation>density: нет density_scale</translation>
    </message>
    <message>
        <source>unknown theme &apos;%1&apos;</source>
        <translation>неизвестная тема «%1»</translation>
    </message>
    <message>
        <source>no style-sheet template: set_path() was not called</source>
        <translation>нет шаблона таблицы стилей: set_path() не вызван</translation>
    </message>
    <message>
        <source>opacity: &apos;%1&apos; is not a colour</source>
        <translation>opacity: «%1» не является цветом</translation>
    </message>
    <message>
        <source>density: &apos;%1&apos; is not a number</source>
        <translation>density: «%1» не является числом</translation>
    </message>
    <message>
        <source>density: scale &apos;%1&apos; is not an integer</source>
        <translation>density: масштаб «%1» не является целым числом</translation>
    </message>
    <message>
        <source>The cursor stands on no curve</source>
        <translation>Курсор не стоит ни на одной кривой</translation>
    </message>
    <message>
        <source>The cursor stands on no spectrum</source>
        <translation>Курсор не стоит ни на одном спектре</translation>
    </message>
    <message>
        <source>The measurement %1 has no stored array</source>
        <translation>У измерения %1 нет сохранённого массива</translation>
    </message>
    <message>
        <source>The curve is not on this plot.</source>
        <translation>Этой кривой нет на графике.</translation>
    </message>
    <message>
        <source>Indicator line %1 has no position</source>
        <translation>У линии индикатора %1 нет положения</translation>
    </message>
    <message>
        <source>no curve</source>
        <translation>нет кривой</translation>
    </message>
    <message>
        <source>The marker %1 has no curve</source>
        <translation>У маркера %1 нет кривой</translation>
    </message>
    <message>
        <source>No marker %1 of the measurement %2</source>
        <translation>Нет маркера %1 у измерения %2</translation>
    </message>
    <message>
        <source>Sample index %1 is outside a curve of %2 samples</source>
        <translation>Номер отсчёта %1 вне кривой из %2 отсчётов</translation>
    </message>
    <message>
        <source>The spectrum has no phase</source>
        <translation>У спектра нет фазы</translation>
    </message>
    <message>
        <source>An empty curve has no sample index</source>
        <translation>У пустой кривой нет номеров отсчётов</translation>
    </message>
    <message>
        <source>NaN has no sample index</source>
        <translation>У NaN нет номера отсчёта</translation>
    </message>
    <message>
        <source>A waveform without samples has no level</source>
        <translation>У временного сигнала без отсчётов нет уровня</translation>
    </message>
    <message>
        <source>A signal without samples has no spectrum</source>
        <translation>У сигнала без отсчётов нет спектра</translation>
    </message>
    <message>
        <source>Sample range %1 to %2 is outside a curve of %3 samples</source>
        <translation>Диапазон отсчётов от %1 до %2 вне кривой из %3 отсчётов</translation>
    </message>
    <message>
        <source>The plot does not show this curve</source>
        <translation>График не показывает эту кривую</translation>
    </message>
    <message>
        <source>No curve to add</source>
        <translation>Нет кривой для добавления</translation>
    </message>
    <message>
        <source>No cursor %1</source>
        <translation>Нет курсора %1</translation>
    </message>
    <message>
        <source>The plot has no cursors</source>
        <translation>На графике нет курсоров</translation>
    </message>
    <message>
        <source>No additional parameter &quot;%1&quot;</source>
        <translation>Нет дополнительного параметра «%1»</translation>
    </message>
    <message>
        <source>template &apos;%1&apos; not found in %2</source>
        <translation>шаблон «%1» не найден в %2</translation>
    </message>
    <message>
        <source>The field is not shown in this diagram viewer</source>
        <translation>Это поле не показано в данном просмотре схемы</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Диск</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>the code %1 has no entry</source>
        <translation>для кода %1 нет записи</translation>
    </message>
    <message>
        <source>the id path has %1 ids; the lookup needs index %2</source>
        <translation>путь номеров содержит %1 номеров, а для поиска нужен индекс %2</translation>
    </message>
    <message>
        <source>%1 is no longer the folder read</source>
        <translation>%1 больше не является прочитанной папкой</translation>
    </message>
    <message>
        <source>The database %1 is not among the databases of %2</source>
        <translation>Базы данных %1 нет среди баз данных %2</translation>
    </message>
    <message>
        <source>a text of %1 characters does not fit %2 bytes</source>
        <translation>текст из %1 символов не помещается в %2 байт</translation>
    </message>
    <message>
        <source>character U+%1 is not in cp1251</source>
        <translation>символа U+%1 нет в cp1251</translation>
    </message>
    <message>
        <source>a picture needs %1 values, not %2</source>
        <translation>изображению нужно %1 значений, а не %2</translation>
    </message>
    <message>
        <source>the date %1-%2-%3 does not exist</source>
        <translation>даты %1-%2-%3 не существует</translation>
    </message>
    <message>
        <source>the year %1 is outside %2 to %3</source>
        <translation>год %1 вне диапазона от %2 до %3</translation>
    </message>
    <message>
        <source>the time %1:%2:%3 does not exist</source>
        <translation>времени %1:%2:%3 не существует</translation>
    </message>
    <message>
        <source>the time of day is not valid</source>
        <translation>время суток недопустимо</translation>
    </message>
    <message>
        <source>a date-time or no value</source>
        <translation>дата и время или отсутствие значения</translation>
    </message>
    <message>
        <source>a date or no value</source>
        <translation>дата или отсутствие значения</translation>
    </message>
    <message>
        <source>needs %1</source>
        <translation>нужно: %1</translation>
    </message>
    <message>
        <source>%1 is outside %2 to %3</source>
        <translation>%1 вне диапазона от %2 до %3</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>%1 is outside 0 to %2</source>
        <translation>%1 вне диапазона от 0 до %2</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>%1 is beyond single precision</source>
        <translation>%1 не представимо с одинарной точностью</translation>
    </message>
    <message>
        <source>a truth value</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>no label &quot;%1&quot;</source>
        <translation>нет метки «%1»</translation>
    </message>
    <message>
        <source>a text or no value</source>
        <translation>текст или отсутствие значения</translation>
    </message>
    <message>
        <source>needs exactly %1 bytes, not %2</source>
        <translation>нужно ровно %1 байт, а не %2</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>байты</translation>
    </message>
    <message>
        <source>a picture</source>
        <translation>изображение</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>список</translation>
    </message>
    <message>
        <source>needs %1 elements, not %2</source>
        <translation>нужно %1 элементов, а не %2</translation>
    </message>
    <message>
        <source>a record needs %1 bytes, only %2 are left</source>
        <translation>записи нужно %1 байт, а осталось только %2</translation>
    </message>
    <message>
        <source>a record needs %1 bytes of room</source>
        <translation>записи нужно %1 байт места</translation>
    </message>
    <message>
        <source>the field has no value</source>
        <translation>у поля нет значения</translation>
    </message>
    <message>
        <source>no such field</source>
        <translation>нет такого поля</translation>
    </message>
    <message>
        <source>name/value pairs</source>
        <translation>пары имя/значение</translation>
    </message>
</context>
<context>
    <name>ReportGenerator</name>
    <message>
        <source>A report needs a project, a database and its pictures</source>
        <translation>Для отчёта нужны проект, база данных и изображения</translation>
    </message>
    <message>
        <source>Capture specification &quot;%1&quot;: %2 %3 is out of range</source>
        <translation>Замер «%1»: значение %3 поля %2 вне допустимого диапазона</translation>
    </message>
    <message>
        <source>Measurement %1 of &quot;%2&quot; has no valid date and time</source>
        <translation>У измерения %1 замера «%2» нет правильной даты и времени</translation>
    </message>
    <message>
        <source>The diagram %1 has no picture</source>
        <translation>У диаграммы %1 нет изображения</translation>
    </message>
    <message>
        <source>A field of the diagram %1 has no point</source>
        <translation>У поля диаграммы %1 нет точки</translation>
    </message>
</context>
<context>
    <name>ReportWriter</name>
    <message>
        <source>The picture is not a PNG image</source>
        <translation>Изображение не в формате PNG</translation>
    </message>
    <message>
        <source>A table needs at least one column</source>
        <translation>В таблице должен быть хотя бы один столбец</translation>
    </message>
    <message>
        <source>Table cell %1, %2 is out of range</source>
        <translation>Ячейка таблицы %1, %2 вне таблицы</translation>
    </message>
    <message>
        <source>The document holds no paragraph</source>
        <translation>В документе нет ни одного абзаца</translation>
    </message>
    <message>
        <source>Cannot write the document &quot;%1&quot;: %2</source>
        <translation>Не удалось записать документ «%1»: %2</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>ошибка записи</translation>
    </message>
    <message>
        <source>The document has no style &quot;%1&quot;</source>
        <translation>В документе нет стиля «%1»</translation>
    </message>
    <message>
        <source>The document has been saved already</source>
        <translation>Документ уже сохранён</translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message>
        <source>cannot write &quot;%1&quot; to disk: %2</source>
        <translation>не удаётся записать «%1» на диск: %2</translation>
    </message>
    <message>
        <source>cannot write the folder of &quot;%1&quot; to disk: %2</source>
        <translation>не удаётся записать на диск папку файла «%1»: %2</translation>
    </message>
    <message>
        <source>cannot open the folder of &quot;%1&quot;: %2</source>
        <translation>не удаётся открыть папку файла «%1»: %2</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>не удаётся записать «%1»: %2</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;: %2</source>
        <translation>не удаётся прочитать «%1»: %2</translation>
    </message>
    <message>
        <source>cannot change the size of &quot;%1&quot;: %2</source>
        <translation>не удаётся изменить размер «%1»: %2</translation>
    </message>
    <message>
        <source>cannot look for a free name beside &quot;%1&quot;: %2</source>
        <translation>не удаётся подобрать свободное имя рядом с «%1»: %2</translation>
    </message>
    <message>
        <source>cannot set aside the journal of &quot;%1&quot;: too many are kept beside it</source>
        <translation>не удаётся отложить журнал «%1»: рядом с ним уже отложено слишком много журналов</translation>
    </message>
    <message>
        <source>no file &quot;%1&quot;</source>
        <translation>файла «%1» нет</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot; for writing: permission denied (%2)</source>
        <translation>не удаётся открыть «%1» для записи: нет разрешения (%2)</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot; for reading: permission denied (%2)</source>
        <translation>не удаётся открыть «%1» для чтения: нет разрешения (%2)</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot; for reading and writing: %2</source>
        <translation>не удаётся открыть «%1» для чтения и записи: %2</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: it is locked: another program has it open</source>
        <translation>не удаётся открыть «%1»: он заблокирован: его открыла другая программа</translation>
    </message>
    <message>
        <source>cannot lock &quot;%1&quot;: %2</source>
        <translation>не удаётся заблокировать «%1»: %2</translation>
    </message>
    <message>
        <source>cannot read the size of &quot;%1&quot;: %2</source>
        <translation>не удаётся узнать размер «%1»: %2</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: it is not a regular file</source>
        <translation>не удаётся открыть «%1»: это не обычный файл</translation>
    </message>
    <message>
        <source>cannot read the journal &quot;%1&quot;: %2</source>
        <translation>не удаётся прочитать журнал «%1»: %2</translation>
    </message>
    <message>
        <source>cannot set aside the journal &quot;%1&quot;: %2</source>
        <translation>не удаётся отложить журнал «%1»: %2</translation>
    </message>
    <message>
        <source>cannot create the journal &quot;%1&quot; beside the project: %2</source>
        <translation>не удаётся создать журнал «%1» рядом с проектом: %2</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;: it is shorter than at its last save</source>
        <translation>не удаётся прочитать «%1»: он короче, чем при последнем сохранении</translation>
    </message>
    <message>
        <source>the file &quot;%1&quot; was removed or replaced while open</source>
        <translation>файл «%1» был удалён или заменён, пока был открыт</translation>
    </message>
    <message>
        <source>the file is written no more</source>
        <translation>файл больше не записывается</translation>
    </message>
    <message>
        <source>cannot copy &quot;%1&quot;: it is closed</source>
        <translation>не удаётся скопировать «%1»: он закрыт</translation>
    </message>
    <message>
        <source>The object belongs to no database</source>
        <translation>Объект не входит ни в одну базу данных</translation>
    </message>
    <message>
        <source>The database belongs to no project</source>
        <translation>База данных не входит ни в один проект</translation>
    </message>
    <message>
        <source>Value is too big</source>
        <translation>Значение слишком велико</translation>
    </message>
    <message>
        <source>Value contains non-cp1251 symbols</source>
        <translation>Значение содержит символы вне cp1251</translation>
    </message>
    <message>
        <source>The diagram picture array is no RGB picture</source>
        <translation>Массив изображения схемы не является изображением RGB</translation>
    </message>
    <message>
        <source>The project cannot be saved to &quot;%1&quot;</source>
        <translation>Проект нельзя сохранить в «%1»</translation>
    </message>
    <message>
        <source>The project cannot go back to its last save</source>
        <translation>Проект не может вернуться к последнему сохранению</translation>
    </message>
    <message>
        <source>Wrong image array shape</source>
        <translation>Неверная форма массива изображения</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; cannot be stored as %2</source>
        <translation>Значение «%1» нельзя сохранить как %2</translation>
    </message>
    <message>
        <source>No identifier is left for a new %1: the next one would be %2, above %3</source>
        <translation>Для нового объекта (%1) не осталось номера: следующий был бы %2, больше %3</translation>
    </message>
    <message>
        <source>No identifier is left for a new %1: all up to %2 are taken</source>
        <translation>Для нового объекта (%1) не осталось номера: заняты все до %2</translation>
    </message>
    <message>
        <source>capture specification</source>
        <translation>задание на измерение</translation>
    </message>
    <message>
        <source>capture specification or database</source>
        <translation>задание на измерение или база данных</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an ISO 8601 date and time</source>
        <translation>«%1» не является датой и временем в формате ISO 8601</translation>
    </message>
    <message>
        <source>A diagram picture must be an array of %1 x %2 x %3 values</source>
        <translation>Изображение схемы должно быть массивом %1 x %2 x %3 значений</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no picture of %2 x %3 x %4 unsigned 8-bit values</source>
        <translation>«%1» не является изображением из %2 x %3 x %4 беззнаковых 8-битных значений</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>агрегат</translation>
    </message>
    <message>
        <source>diagram</source>
        <translation>схема</translation>
    </message>
    <message>
        <source>point</source>
        <translation>точка</translation>
    </message>
    <message>
        <source>A diagram shows only points of its own unit</source>
        <translation>Схема показывает только точки своего агрегата</translation>
    </message>
    <message>
        <source>field</source>
        <translation>поле</translation>
    </message>
    <message>
        <source>The object has been deleted from the project</source>
        <translation>Объект удалён из проекта</translation>
    </message>
    <message>
        <source>The project of the object is closed</source>
        <translation>Проект этого объекта закрыт</translation>
    </message>
    <message>
        <source>The object is not stored as a group</source>
        <translation>Объект хранится не как группа</translation>
    </message>
    <message>
        <source>attribute &quot;%1&quot; holds %2 elements where %3 elements are expected</source>
        <translation>атрибут «%1» содержит %2 элементов, а ожидается %3</translation>
    </message>
    <message>
        <source>attribute &quot;%1&quot; holds a single value where %2 elements are expected</source>
        <translation>атрибут «%1» содержит одно значение, а ожидается %2 элементов</translation>
    </message>
    <message>
        <source>attribute &quot;%1&quot; holds %2, which is out of the range of the member</source>
        <translation>атрибут «%1» содержит %2, что вне допустимого диапазона</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a %2</source>
        <translation>«%1» не является значением вида «%2»</translation>
    </message>
    <message>
        <source>Attribute &quot;%1&quot; of &quot;%2&quot; holds %3, out of range</source>
        <translation>Атрибут «%1» объекта «%2» содержит %3 — вне допустимого диапазона</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the marker type %2, which is none</source>
        <translation>«%1» содержит тип маркера %2, которого нет</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no parameter of a marker</source>
        <translation>«%1» не является параметром маркера</translation>
    </message>
    <message>
        <source>The complex array of &quot;%1&quot; is not stored as two rows</source>
        <translation>Комплексный массив «%1» хранится не в виде двух строк</translation>
    </message>
    <message>
        <source>A complex array needs as many imaginary parts (%1) as real parts (%2)</source>
        <translation>Комплексному массиву нужно столько же мнимых частей (%1), сколько действительных (%2)</translation>
    </message>
    <message>
        <source>A real array has no imaginary parts</source>
        <translation>У действительного массива нет мнимых частей</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the alert status %2, which is none</source>
        <translation>«%1» содержит состояние тревоги %2, которого нет</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no parameter of a measurement</source>
        <translation>«%1» не является параметром измерения</translation>
    </message>
    <message>
        <source>A measurement needs a valid date and time</source>
        <translation>Измерению нужны допустимые дата и время</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 scalar values instead of %3</source>
        <translation>«%1» содержит %2 скалярных значений вместо %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 capture parameters instead of %3</source>
        <translation>«%1» содержит %2 параметров измерения вместо %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a project file: it has no &quot;%2&quot; group</source>
        <translation>«%1» не является файлом проекта: в нём нет группы «%2»</translation>
    </message>
    <message>
        <source>The project file is closed</source>
        <translation>Файл проекта закрыт</translation>
    </message>
    <message>
        <source>The stored project version %1 is out of range</source>
        <translation>Сохранённая версия проекта %1 вне допустимого диапазона</translation>
    </message>
    <message>
        <source>The object is not a %1 of this project</source>
        <translation>Объект не является объектом вида «%1» этого проекта</translation>
    </message>
    <message>
        <source>The %1 has been deleted from the project</source>
        <translation>Объект вида «%1» удалён из проекта</translation>
    </message>
    <message>
        <source>An object of the project has no name in its file</source>
        <translation>У объекта проекта нет имени в его файле</translation>
    </message>
    <message>
        <source>The project cannot go back to its last save: objects were deleted since</source>
        <translation>Проект не может вернуться к последнему сохранению: с тех пор были удалены объекты</translation>
    </message>
    <message>
        <source>The objects to drop are not children of one kind</source>
        <translation>Отбрасываемые объекты не являются дочерними объектами одного вида</translation>
    </message>
    <message>
        <source>The objects to drop have a parent of no known kind</source>
        <translation>У отбрасываемых объектов родитель неизвестного вида</translation>
    </message>
    <message>
        <source>route</source>
        <translation>маршрут</translation>
    </message>
    <message>
        <source>A route connects only capture specifications of its own unit</source>
        <translation>Маршрут связывает только задания на измерение своего агрегата</translation>
    </message>
    <message>
        <source>No identifier is left for a new route connection: all up to %1 are taken</source>
        <translation>Для нового шага маршрута не осталось номера: заняты все до %1</translation>
    </message>
    <message>
        <source>route connection</source>
        <translation>шаг маршрута</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the set type %2, which is none</source>
        <translation>«%1» содержит тип набора %2, которого нет</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the pen style %2, which is none</source>
        <translation>«%1» содержит стиль линии %2, которого нет</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the data type %2, which is none</source>
        <translation>«%1» содержит тип данных %2, которого нет</translation>
    </message>
    <message>
        <source>A specification link stands only for a capture specification of its unit</source>
        <translation>Ссылка на задание указывает только на задание на измерение своего агрегата</translation>
    </message>
    <message>
        <source>specification link</source>
        <translation>ссылка на задание</translation>
    </message>
    <message>
        <source>database</source>
        <translation>база данных</translation>
    </message>
    <message>
        <source>capture type</source>
        <translation>тип измерения</translation>
    </message>
    <message>
        <source>range type</source>
        <translation>тип диапазона</translation>
    </message>
    <message>
        <source>units type</source>
        <translation>тип единиц</translation>
    </message>
    <message>
        <source>The capture tables hold no %1 %2</source>
        <translation>В таблицах измерений нет значения %2 (%1)</translation>
    </message>
    <message>
        <source>cannot find the file of an object</source>
        <translation>не удаётся найти файл объекта</translation>
    </message>
    <message>
        <source>cannot read the metadata cache settings</source>
        <translation>не удаётся прочитать настройки кэша метаданных</translation>
    </message>
    <message>
        <source>cannot read the metadata cache size</source>
        <translation>не удаётся прочитать размер кэша метаданных</translation>
    </message>
    <message>
        <source>cannot raise the metadata cache</source>
        <translation>не удаётся увеличить кэш метаданных</translation>
    </message>
    <message>
        <source>cannot set the metadata cache back</source>
        <translation>не удаётся вернуть прежний кэш метаданных</translation>
    </message>
    <message>
        <source>ASCII text</source>
        <translation>текст ASCII</translation>
    </message>
    <message>
        <source>%1-byte text</source>
        <translation>текст из %1 байт</translation>
    </message>
    <message>
        <source>%1-bit signed integer</source>
        <translation>%1-битное целое со знаком</translation>
    </message>
    <message>
        <source>%1-bit unsigned integer</source>
        <translation>%1-битное целое без знака</translation>
    </message>
    <message>
        <source>%1-bit float</source>
        <translation>%1-битное вещественное число</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>сохранённое значение</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>a %1 value cannot be stored as %2</source>
        <translation>значение вида «%1» нельзя сохранить как %2</translation>
    </message>
    <message>
        <source>%1 is out of the range of %2</source>
        <translation>%1 вне диапазона типа «%2»</translation>
    </message>
    <message>
        <source>cannot read an attribute</source>
        <translation>не удаётся прочитать атрибут</translation>
    </message>
    <message>
        <source>cannot read a text attribute</source>
        <translation>не удаётся прочитать текстовый атрибут</translation>
    </message>
    <message>
        <source>a stored type the layer does not read</source>
        <translation>сохранённый тип, который программа не читает</translation>
    </message>
    <message>
        <source>unknown element type</source>
        <translation>неизвестный тип элемента</translation>
    </message>
    <message>
        <source>a text with non-ASCII characters cannot be stored as ASCII text</source>
        <translation>текст с символами вне ASCII нельзя сохранить как текст ASCII</translation>
    </message>
    <message>
        <source>a text of %1 bytes is too long for %2</source>
        <translation>текст из %1 байт слишком длинен для типа «%2»</translation>
    </message>
    <message>
        <source>cannot copy a text type</source>
        <translation>не удаётся скопировать текстовый тип</translation>
    </message>
    <message>
        <source>cannot get the type of an attribute</source>
        <translation>не удаётся узнать тип атрибута</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>cannot get the dataspace of an attribute</source>
        <translation>не удаётся узнать пространство данных атрибута</translation>
    </message>
    <message>
        <source>cannot get the size of an attribute</source>
        <translation>не удаётся узнать размер атрибута</translation>
    </message>
    <message>
        <source>attribute %1</source>
        <translation>атрибут %1</translation>
    </message>
    <message>
        <source>cannot get the object&apos;s identity</source>
        <translation>не удаётся узнать, что это за объект</translation>
    </message>
    <message>
        <source>cannot get the object&apos;s address</source>
        <translation>не удаётся узнать адрес объекта</translation>
    </message>
    <message>
        <source>cannot open the object by its address</source>
        <translation>не удаётся открыть объект по его адресу</translation>
    </message>
    <message>
        <source>cannot make a reference to the object</source>
        <translation>не удаётся создать ссылку на объект</translation>
    </message>
    <message>
        <source>cannot get the path of a referenced object</source>
        <translation>не удаётся узнать путь объекта, на который указывает ссылка</translation>
    </message>
    <message>
        <source>cannot list the members of &quot;%1&quot;</source>
        <translation>не удаётся перечислить содержимое «%1»</translation>
    </message>
    <message>
        <source>unknown failure</source>
        <translation>неизвестный сбой</translation>
    </message>
    <message>
        <source>the journal driver only opens existing files for writing</source>
        <translation>драйвер журнала открывает только существующие файлы для записи</translation>
    </message>
    <message>
        <source>bad largest address</source>
        <translation>недопустимый наибольший адрес</translation>
    </message>
    <message>
        <source>read past the end of the allocated space</source>
        <translation>чтение за концом выделенного пространства</translation>
    </message>
    <message>
        <source>write past the end of the allocated space</source>
        <translation>запись за концом выделенного пространства</translation>
    </message>
    <message>
        <source>the file is not open through the journal driver</source>
        <translation>файл открыт не через драйвер журнала</translation>
    </message>
    <message>
        <source>the file to go on in is open already</source>
        <translation>файл, в котором нужно продолжить работу, уже открыт</translation>
    </message>
    <message>
        <source>cannot register the journal file driver</source>
        <translation>не удаётся зарегистрировать драйвер файлов с журналом</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in &quot;%2&quot;</source>
        <translation>«%1» в «%2»</translation>
    </message>
    <message>
        <source>cannot make file access properties</source>
        <translation>не удаётся создать свойства доступа к файлу</translation>
    </message>
    <message>
        <source>cannot set the file close degree</source>
        <translation>не удаётся задать режим закрытия файла</translation>
    </message>
    <message>
        <source>cannot set the metadata cache settings</source>
        <translation>не удаётся задать настройки кэша метаданных</translation>
    </message>
    <message>
        <source>cannot set the file locking</source>
        <translation>не удаётся задать блокировку файла</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: it is not an HDF5 file</source>
        <translation>не удаётся открыть «%1»: это не файл HDF5</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: it is not a readable HDF5 file</source>
        <translation>не удаётся открыть «%1»: это не читаемый файл HDF5</translation>
    </message>
    <message>
        <source>cannot replace &quot;%1&quot;: it is locked: another program has it open</source>
        <translation>не удаётся заменить «%1»: он заблокирован, его открыла другая программа</translation>
    </message>
    <message>
        <source>cannot put the new file in place of &quot;%1&quot;: %2</source>
        <translation>не удаётся поставить новый файл на место «%1»: %2</translation>
    </message>
    <message>
        <source>cannot create &quot;%1&quot;: %2</source>
        <translation>не удаётся создать «%1»: %2</translation>
    </message>
    <message>
        <source>cannot set the file driver</source>
        <translation>не удаётся задать драйвер файла</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot; for reading and writing</source>
        <translation>не удаётся открыть «%1» для чтения и записи</translation>
    </message>
    <message>
        <source>&quot;%1&quot; had been rolled back to its last save by its journal</source>
        <translation>«%1» был возвращён своим журналом к последнему сохранению</translation>
    </message>
    <message>
        <source>the journal beside &quot;%1&quot; cannot be read (of a later form, or damaged): it was kept as &quot;%2&quot;</source>
        <translation>журнал рядом с «%1» не удаётся прочитать (он более поздней формы или повреждён): он сохранён как «%2»</translation>
    </message>
    <message>
        <source>the journal beside &quot;%1&quot; is not the file&apos;s own: it was kept as &quot;%2&quot;</source>
        <translation>журнал рядом с «%1» относится не к этому файлу: он сохранён как «%2»</translation>
    </message>
    <message>
        <source>the journal beside &quot;%1&quot; may be another program&apos;s that has it open (its volume does not lock files): it was kept as &quot;%2&quot;</source>
        <translation>журнал рядом с «%1» может принадлежать другой программе, в которой он открыт (его том не блокирует файлы): журнал сохранён как «%2»</translation>
    </message>
    <message>
        <source>cannot create &quot;%1&quot;</source>
        <translation>не удаётся создать «%1»</translation>
    </message>
    <message>
        <source>cannot open the root group</source>
        <translation>не удаётся открыть корневую группу</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot; to disk</source>
        <translation>не удаётся записать «%1» на диск</translation>
    </message>
    <message>
        <source>cannot close &quot;%1&quot;</source>
        <translation>не удаётся закрыть «%1»</translation>
    </message>
    <message>
        <source>cannot close &quot;%1&quot;: %2; its last changes were not saved</source>
        <translation>не удаётся закрыть «%1»: %2; последние изменения не сохранены</translation>
    </message>
    <message>
        <source>cannot close &quot;%1&quot;: its last changes were not saved, the next open rolls it back to its last save: %2</source>
        <translation>не удаётся закрыть «%1»: последние изменения не сохранены, при следующем открытии он вернётся к последнему сохранению: %2</translation>
    </message>
    <message>
        <source>cannot move &quot;%1&quot;: it is not open for writing</source>
        <translation>не удаётся перенести «%1»: он не открыт для записи</translation>
    </message>
    <message>
        <source>cannot move &quot;%1&quot;: it is open more than once</source>
        <translation>не удаётся перенести «%1»: он открыт больше одного раза</translation>
    </message>
    <message>
        <source>cannot move &quot;%1&quot; to &quot;%2&quot;: it is the same file</source>
        <translation>не удаётся перенести «%1» в «%2»: это тот же файл</translation>
    </message>
    <message>
        <source>cannot write out what the library holds of &quot;%1&quot;</source>
        <translation>не удаётся записать то, что библиотека хранит от «%1»</translation>
    </message>
    <message>
        <source>cannot undo the changes of &quot;%1&quot;: it is not open for writing</source>
        <translation>не удаётся отменить изменения «%1»: он не открыт для записи</translation>
    </message>
    <message>
        <source>cannot undo the changes of &quot;%1&quot;: it is open more than once</source>
        <translation>не удаётся отменить изменения «%1»: он открыт больше одного раза</translation>
    </message>
    <message>
        <source>its changes could not be undone: %1</source>
        <translation>его изменения не удалось отменить: %1</translation>
    </message>
    <message>
        <source>cannot undo the changes of &quot;%1&quot;: %2; it was closed as it was last saved</source>
        <translation>не удаётся отменить изменения «%1»: %2; он закрыт таким, каким был сохранён последний раз</translation>
    </message>
    <message>
        <source>the library could not let it go: %1</source>
        <translation>библиотека не смогла его освободить: %1</translation>
    </message>
    <message>
        <source>it could not be opened again: %1</source>
        <translation>его не удалось открыть снова: %1</translation>
    </message>
    <message>
        <source>cannot look for attribute %1</source>
        <translation>не удаётся найти атрибут %1</translation>
    </message>
    <message>
        <source>cannot open an attribute</source>
        <translation>не удаётся открыть атрибут</translation>
    </message>
    <message>
        <source>cannot list the attributes of &quot;%1&quot;</source>
        <translation>не удаётся перечислить атрибуты «%1»</translation>
    </message>
    <message>
        <source>cannot write %1: it has no extent</source>
        <translation>не удаётся записать %1: у него нет размера</translation>
    </message>
    <message>
        <source>cannot write %1 elements into %2 of %3 elements</source>
        <translation>не удаётся записать %1 элементов в %2 из %3 элементов</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>не удаётся записать %1</translation>
    </message>
    <message>
        <source>the object is closed</source>
        <translation>объект закрыт</translation>
    </message>
    <message>
        <source>cannot resolve an object reference</source>
        <translation>не удаётся разрешить ссылку на объект</translation>
    </message>
    <message>
        <source>cannot open attribute %1</source>
        <translation>не удаётся открыть атрибут %1</translation>
    </message>
    <message>
        <source>no attribute %1</source>
        <translation>нет атрибута %1</translation>
    </message>
    <message>
        <source>cannot make a dataspace</source>
        <translation>не удаётся создать пространство данных</translation>
    </message>
    <message>
        <source>cannot replace attribute %1</source>
        <translation>не удаётся заменить атрибут %1</translation>
    </message>
    <message>
        <source>cannot create attribute %1</source>
        <translation>не удаётся создать атрибут %1</translation>
    </message>
    <message>
        <source>cannot write attribute %1</source>
        <translation>не удаётся записать атрибут %1</translation>
    </message>
    <message>
        <source>cannot delete attribute %1</source>
        <translation>не удаётся удалить атрибут %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a group</source>
        <translation>«%1» не является группой</translation>
    </message>
    <message>
        <source>cannot look for %1</source>
        <translation>не удаётся найти %1</translation>
    </message>
    <message>
        <source>cannot count the members of a group</source>
        <translation>не удаётся подсчитать содержимое группы</translation>
    </message>
    <message>
        <source>cannot open member %1</source>
        <translation>не удаётся открыть элемент %1</translation>
    </message>
    <message>
        <source>no member %1</source>
        <translation>нет элемента %1</translation>
    </message>
    <message>
        <source>cannot open group %1</source>
        <translation>не удаётся открыть группу %1</translation>
    </message>
    <message>
        <source>no group %1</source>
        <translation>нет группы %1</translation>
    </message>
    <message>
        <source>cannot open dataset %1</source>
        <translation>не удаётся открыть набор данных %1</translation>
    </message>
    <message>
        <source>no dataset %1</source>
        <translation>нет набора данных %1</translation>
    </message>
    <message>
        <source>cannot create group %1</source>
        <translation>не удаётся создать группу %1</translation>
    </message>
    <message>
        <source>datasets of %1 are not supported</source>
        <translation>наборы данных типа «%1» не поддерживаются</translation>
    </message>
    <message>
        <source>cannot create dataset %1</source>
        <translation>не удаётся создать набор данных %1</translation>
    </message>
    <message>
        <source>cannot delete member %1</source>
        <translation>не удаётся удалить элемент %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a dataset</source>
        <translation>«%1» не является набором данных</translation>
    </message>
    <message>
        <source>cannot get the dataspace of a dataset</source>
        <translation>не удаётся узнать пространство данных набора данных</translation>
    </message>
    <message>
        <source>cannot get the extent of a dataset</source>
        <translation>не удаётся узнать размеры набора данных</translation>
    </message>
    <message>
        <source>cannot get the size of a dataset</source>
        <translation>не удаётся узнать размер набора данных</translation>
    </message>
    <message>
        <source>cannot get the type of a dataset</source>
        <translation>не удаётся узнать тип набора данных</translation>
    </message>
    <message>
        <source>%1 declares %2 values, more than the %3 it may hold</source>
        <translation>%1 объявляет %2 значений — больше допустимых %3</translation>
    </message>
    <message>
        <source>%1 declares a size that no file can hold</source>
        <translation>%1 объявляет размер, который не вместит ни один файл</translation>
    </message>
    <message>
        <source>cannot get the properties of a dataset</source>
        <translation>не удаётся узнать свойства набора данных</translation>
    </message>
    <message>
        <source>%1 declares %2 values (%3 bytes) but the file stores %4 bytes of it</source>
        <translation>%1 объявляет %2 значений (%3 байт), но файл хранит из них %4 байт</translation>
    </message>
    <message>
        <source>dataset &quot;%1&quot;</source>
        <translation>набор данных «%1»</translation>
    </message>
    <message>
        <source>%1 holds values that do not fit the reader</source>
        <translation>%1 содержит значения, не подходящие для чтения</translation>
    </message>
    <message>
        <source>cannot read dataset &quot;%1&quot;</source>
        <translation>не удаётся прочитать набор данных «%1»</translation>
    </message>
    <message>
        <source>cannot write %1 values into %2 of %3 elements</source>
        <translation>не удаётся записать %1 значений в %2 из %3 элементов</translation>
    </message>
    <message>
        <source>cannot write floats into %1</source>
        <translation>не удаётся записать вещественные числа в %1</translation>
    </message>
    <message>
        <source>a value is out of the range of %1</source>
        <translation>значение вне диапазона %1</translation>
    </message>
    <message>
        <source>cannot write integers into %1</source>
        <translation>не удаётся записать целые числа в %1</translation>
    </message>
    <message>
        <source>integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>unsigned integer</source>
        <translation>целое без знака</translation>
    </message>
    <message>
        <source>float</source>
        <translation>вещественное число</translation>
    </message>
    <message>
        <source>boolean</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>reference</source>
        <translation>ссылка</translation>
    </message>
    <message>
        <source>value</source>
        <translation>значение</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>an unsigned integer</source>
        <translation>целое без знака</translation>
    </message>
    <message>
        <source>a float</source>
        <translation>вещественное число</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>a reference</source>
        <translation>ссылка</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>значение</translation>
    </message>
    <message>
        <source>cannot read an array of %1 as %2</source>
        <translation>не удаётся прочитать массив (%1) как «%2»</translation>
    </message>
    <message>
        <source>cannot read %1 as %2</source>
        <translation>не удаётся прочитать «%1» как «%2»</translation>
    </message>
    <message>
        <source>integer out of the range of %1</source>
        <translation>целое вне диапазона «%1»</translation>
    </message>
    <message>
        <source>a signed 64-bit integer</source>
        <translation>64-битное целое со знаком</translation>
    </message>
    <message>
        <source>an unsigned 64-bit integer</source>
        <translation>64-битное целое без знака</translation>
    </message>
    <message>
        <source>integers</source>
        <translation>целые числа</translation>
    </message>
    <message>
        <source>unsigned integers</source>
        <translation>целые без знака</translation>
    </message>
    <message>
        <source>floats</source>
        <translation>вещественные числа</translation>
    </message>
    <message>
        <source>booleans</source>
        <translation>логические значения</translation>
    </message>
    <message>
        <source>texts</source>
        <translation>тексты</translation>
    </message>
    <message>
        <source>references</source>
        <translation>ссылки</translation>
    </message>
    <message>
        <source>signed 8-bit integer</source>
        <translation>8-битное целое со знаком</translation>
    </message>
    <message>
        <source>signed 16-bit integer</source>
        <translation>16-битное целое со знаком</translation>
    </message>
    <message>
        <source>signed 32-bit integer</source>
        <translation>32-битное целое со знаком</translation>
    </message>
    <message>
        <source>signed 64-bit integer</source>
        <translation>64-битное целое со знаком</translation>
    </message>
    <message>
        <source>unsigned 8-bit integer</source>
        <translation>8-битное целое без знака</translation>
    </message>
    <message>
        <source>unsigned 16-bit integer</source>
        <translation>16-битное целое без знака</translation>
    </message>
    <message>
        <source>unsigned 32-bit integer</source>
        <translation>32-битное целое без знака</translation>
    </message>
    <message>
        <source>unsigned 64-bit integer</source>
        <translation>64-битное целое без знака</translation>
    </message>
    <message>
        <source>32-bit float</source>
        <translation>32-битное вещественное число</translation>
    </message>
    <message>
        <source>64-bit float</source>
        <translation>64-битное вещественное число</translation>
    </message>
    <message>
        <source>object reference</source>
        <translation>ссылка на объект</translation>
    </message>
    <message>
        <source>type</source>
        <translation>тип</translation>
    </message>
    <message>
        <source>the file &quot;%1&quot; was overwritten by another program while open</source>
        <translation>файл «%1» был перезаписан другой программой, пока был открыт</translation>
    </message>
    <message>
        <source>another program opened the file &quot;%1&quot; while it was open and took its journal</source>
        <translation>другая программа открыла файл «%1», пока он был открыт здесь, и забрала его журнал</translation>
    </message>
    <message>
        <source>cannot copy &quot;%1&quot;: another program overwrote it while open</source>
        <translation>не удаётся скопировать «%1»: другая программа перезаписала его, пока он был открыт</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: the changes it has not taken fill the memory held for them</source>
        <translation>не удаётся записать «%1»: изменения, которые он не принял, заняли всю отведённую им память</translation>
    </message>
    <message>
        <source>the write was refused</source>
        <translation>запись отклонена</translation>
    </message>
    <message>
        <source>the library could not write out what it holds: %1</source>
        <translation>библиотека не смогла записать всё, что держит в памяти: %1</translation>
    </message>
    <message>
        <source>the library could not close it</source>
        <translation>библиотека не смогла его закрыть</translation>
    </message>
    <message>
        <source>cannot keep the changes of &quot;%1&quot; since its last save: memory failed to hold one of them while the file could not take them; the file holds its last save</source>
        <translation>не удаётся сохранить изменения «%1» после его последнего сохранения: памяти не хватило, чтобы удержать одно из них, пока файл не мог их принять; файл хранит своё последнее сохранение</translation>
    </message>
    <message>
        <source>cannot close &quot;%1&quot;: its last changes were not saved, and its next open finds either its last save or the whole of a later save that failed: %2</source>
        <translation>не удаётся закрыть «%1»: последние изменения не сохранены, и при следующем открытии в нём окажется либо его последнее сохранение, либо целиком более позднее неудавшееся сохранение: %2</translation>
    </message>
    <message>
        <source>cannot undo the changes of &quot;%1&quot;: %2; it was closed, and its next open finds either its last save or the whole of a later save that failed</source>
        <translation>не удаётся отменить изменения «%1»: %2; он закрыт, и при следующем открытии в нём окажется либо его последнее сохранение, либо целиком более позднее неудавшееся сохранение</translation>
    </message>
    <message>
        <source>cannot keep the changes of &quot;%1&quot; since its last save: memory failed to hold one of them while the file could not take them; its next open finds either its last save or the whole of a later save that failed</source>
        <translation>не удаётся сохранить изменения «%1» после его последнего сохранения: памяти не хватило, чтобы удержать одно из них, пока файл не мог их принять; при следующем открытии в нём окажется либо его последнее сохранение, либо целиком более позднее неудавшееся сохранение</translation>
    </message>
</context>
<context>
    <name>TabToolBar</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>TabWidget</name>
    <message>
        <source>Saving error</source>
        <translation>Ошибка сохранения</translation>
    </message>
    <message>
        <source>Tab: %1</source>
        <translation>Вкладка: %1</translation>
    </message>
    <message>
        <source>Project file: %1</source>
        <translation>Файл проекта: %1</translation>
    </message>
</context>
<context>
    <name>TabWidgetArea</name>
    <message>
        <source>Split right</source>
        <translation>Разделить вправо</translation>
    </message>
    <message>
        <source>Split bottom</source>
        <translation>Разделить вниз</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Закрыть вкладку</translation>
    </message>
    <message>
        <source>Close Other Tabs</source>
        <translation>Закрыть другие вкладки</translation>
    </message>
    <message>
        <source>Close All Tabs</source>
        <translation>Закрыть все вкладки</translation>
    </message>
    <message>
        <source>Close Tabs to the Left</source>
        <translation>Закрыть вкладки слева</translation>
    </message>
    <message>
        <source>Close Tabs to the Right</source>
        <translation>Закрыть вкладки справа</translation>
    </message>
</context>
<context>
    <name>plotkit::ExportDialog</name>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>Изображение PNG</translation>
    </message>
    <message>
        <source>SVG Image</source>
        <translation>Изображение SVG</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспортировать...</translation>
    </message>
    <message>
        <source>Item to export</source>
        <translation>Что экспортировать</translation>
    </message>
    <message>
        <source>Entire Scene</source>
        <translation>Вся сцена</translation>
    </message>
    <message>
        <source>Plot %1</source>
        <translation>График %1</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>SVG Image (*.svg)</source>
        <translation>Изображение SVG (*.svg)</translation>
    </message>
    <message>
        <source>Could not write the file %1.</source>
        <translation>Не удалось записать файл %1.</translation>
    </message>
</context>
<context>
    <name>tervalis::AboutDialog</name>
    <message>
        <source>About Tervalis</source>
        <translation>О программе Tervalis</translation>
    </message>
</context>
<context>
    <name>tervalis::AdvancedDock</name>
    <message>
        <source>Advanced Module</source>
        <translation>Расширенный модуль</translation>
    </message>
</context>
<context>
    <name>tervalis::AnalyticsDock</name>
    <message>
        <source>Analytics</source>
        <translation>Аналитика</translation>
    </message>
</context>
<context>
    <name>tervalis::BasePlotToolbar</name>
    <message>
        <source>Pan</source>
        <translation>Сдвиг</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Cursors</source>
        <translation>Курсоры</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Выбор</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Исходный вид</translation>
    </message>
    <message>
        <source>Cursor Correction</source>
        <translation>Уточнение курсора</translation>
    </message>
    <message>
        <source>Disable First Cursor</source>
        <translation>Убрать первый курсор</translation>
    </message>
    <message>
        <source>Disable Second Cursor</source>
        <translation>Убрать второй курсор</translation>
    </message>
    <message>
        <source>Subharmonic Indicators</source>
        <translation>Субгармоники</translation>
    </message>
    <message>
        <source>Harmonic Indicators</source>
        <translation>Гармоники</translation>
    </message>
    <message>
        <source>Side Indicators</source>
        <translation>Боковые полосы</translation>
    </message>
    <message>
        <source>Create Marker</source>
        <translation>Создать маркер</translation>
    </message>
    <message>
        <source>Edit Marker</source>
        <translation>Изменить маркер</translation>
    </message>
    <message>
        <source>Delete Marker</source>
        <translation>Удалить маркер</translation>
    </message>
    <message>
        <source>Show Markers</source>
        <translation>Показать маркеры</translation>
    </message>
    <message>
        <source>Marker Dialog</source>
        <translation>Список маркеров</translation>
    </message>
    <message>
        <source>Show Legend</source>
        <translation>Показать легенду</translation>
    </message>
    <message>
        <source>Show Properties</source>
        <translation>Показать свойства</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Plot View</source>
        <translation>Вид графика</translation>
    </message>
    <message>
        <source>Key: </source>
        <translation>Клавиша: </translation>
    </message>
</context>
<context>
    <name>tervalis::ClipboardControl</name>
    <message>
        <source>The clipboard data is no JSON document: %1</source>
        <translation>Данные буфера обмена не являются документом JSON: %1</translation>
    </message>
    <message>
        <source>A field of the diagram &quot;%1&quot; places a point of another unit</source>
        <translation>Поле схемы «%1» размещает точку другого агрегата</translation>
    </message>
    <message>
        <source>A connection of the route &quot;%1&quot; links a capture specification of another unit</source>
        <translation>Шаг маршрута «%1» связан с заданием на измерение другого агрегата</translation>
    </message>
    <message>
        <source>The picture is no array of rows, pixels and channels</source>
        <translation>Изображение не является массивом строк, точек и каналов</translation>
    </message>
    <message>
        <source>an object is expected</source>
        <translation>ожидается объект</translation>
    </message>
    <message>
        <source>an array is expected</source>
        <translation>ожидается массив</translation>
    </message>
    <message>
        <source>the member &quot;%1&quot; is missing</source>
        <translation>нет элемента «%1»</translation>
    </message>
    <message>
        <source>an integer is expected</source>
        <translation>ожидается целое число</translation>
    </message>
    <message>
        <source>%1 is outside %2 to %3</source>
        <translation>%1 вне диапазона от %2 до %3</translation>
    </message>
    <message>
        <source>a number is expected</source>
        <translation>ожидается число</translation>
    </message>
    <message>
        <source>true or false is expected</source>
        <translation>ожидается true или false</translation>
    </message>
    <message>
        <source>a string is expected</source>
        <translation>ожидается строка</translation>
    </message>
    <message>
        <source>%1 values are expected, not %2</source>
        <translation>ожидается значений: %1, а не %2</translation>
    </message>
    <message>
        <source>%1 pixels are expected, not %2</source>
        <translation>ожидается точек: %1, а не %2</translation>
    </message>
    <message>
        <source>%1 rows are expected, not %2</source>
        <translation>ожидается строк: %1, а не %2</translation>
    </message>
    <message>
        <source>the sync id %1 is given twice</source>
        <translation>номер синхронизации %1 указан дважды</translation>
    </message>
    <message>
        <source>no point of the unit has the sync id %1</source>
        <translation>ни у одной точки агрегата нет номера синхронизации %1</translation>
    </message>
    <message>
        <source>no capture specification of the unit has the sync id %1</source>
        <translation>ни у одного задания на измерение агрегата нет номера синхронизации %1</translation>
    </message>
    <message>
        <source>there is nothing at position %1</source>
        <translation>на позиции %1 ничего нет</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer: it may be busy or hung. Try again once it answers.</source>
        <translation>Программа, которой принадлежит буфер обмена, не ответила: возможно, она занята или зависла. Повторите, когда она ответит.</translation>
    </message>
    <message>
        <source>The program that held the clipboard ended or let the clipboard go before it had given all of it. Copy again, then paste.</source>
        <translation>Программа, которой принадлежал буфер обмена, завершилась или освободила его, не передав содержимое целиком. Скопируйте заново и повторите вставку.</translation>
    </message>
    <message>
        <source>The program that held the clipboard ended or let the clipboard go before the paste asked for what it held: the clipboard holds nothing. Copy again, then paste.</source>
        <translation>Программа, которой принадлежал буфер обмена, завершилась или освободила его до того, как вставка запросила его содержимое: буфер обмена пуст. Скопируйте заново и повторите вставку.</translation>
    </message>
</context>
<context>
    <name>tervalis::DataDock</name>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Новая вкладка</translation>
    </message>
    <message>
        <source>View data</source>
        <translation>Просмотр данных</translation>
    </message>
    <message>
        <source>Delete data</source>
        <translation>Удалить данные</translation>
    </message>
    <message>
        <source>Data deletion</source>
        <translation>Удаление данных</translation>
    </message>
    <message>
        <source>Deletion error</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>Deleting</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Deleting the selected measurements...</source>
        <translation>Удаление выбранных измерений...</translation>
    </message>
    <message>
        <source>No project is open: the filter chosen here holds for the measurements of the next project opened.</source>
        <translation>Проект не открыт: выбранный здесь фильтр будет действовать для измерений проекта, который будет открыт следующим.</translation>
    </message>
</context>
<context>
    <name>tervalis::DataFilterDialog</name>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>To</source>
        <translation>По</translation>
    </message>
    <message>
        <source>Data Filter</source>
        <translation>Фильтр данных</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Тревога</translation>
    </message>
    <message>
        <source>Wrong parameters</source>
        <translation>Неверные параметры</translation>
    </message>
    <message>
        <source>Not reliable</source>
        <translation>Недостоверно</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Норма</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>tervalis::DataFrame</name>
    <message>
        <source>Spectrum Envelope</source>
        <translation>Спектр огибающей</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Waveform</source>
        <translation>Временной сигнал</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Context Menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Remove Data</source>
        <translation>Удалить данные</translation>
    </message>
</context>
<context>
    <name>tervalis::DataTableModel</name>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Дата/время</translation>
    </message>
    <message>
        <source>Not reliable</source>
        <translation>Недостоверно</translation>
    </message>
    <message>
        <source>Wrong parameters</source>
        <translation>Неверные параметры</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Норма</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Тревога</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
</context>
<context>
    <name>tervalis::DatabaseDock</name>
    <message>
        <source>Database</source>
        <translation>База данных</translation>
    </message>
    <message>
        <source>Link Selection</source>
        <translation>Связать выбор</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Expand Recursively</source>
        <translation>Развернуть рекурсивно</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Развернуть все</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>Свернуть все</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Редактировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Динамика</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Новая вкладка</translation>
    </message>
    <message>
        <source>Create Database</source>
        <translation>Создать базу данных</translation>
    </message>
    <message>
        <source>Edit Database</source>
        <translation>Редактировать базу данных</translation>
    </message>
    <message>
        <source>Create Unit</source>
        <translation>Создать агрегат</translation>
    </message>
    <message>
        <source>Edit Unit</source>
        <translation>Редактировать агрегат</translation>
    </message>
    <message>
        <source>Create Point</source>
        <translation>Создать точку</translation>
    </message>
    <message>
        <source>Edit Point</source>
        <translation>Редактировать точку</translation>
    </message>
    <message>
        <source>Create Capture Specification</source>
        <translation>Создать задание на измерение</translation>
    </message>
    <message>
        <source>Edit Capture Specification</source>
        <translation>Редактировать задание на измерение</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Creation error</source>
        <translation>Ошибка создания</translation>
    </message>
    <message>
        <source>Copy error</source>
        <translation>Ошибка копирования</translation>
    </message>
    <message>
        <source>Paste error</source>
        <translation>Ошибка вставки</translation>
    </message>
    <message>
        <source>Nothing was pasted: the project and its file are as they were before the paste.</source>
        <translation>Ничего не вставлено: проект и его файл остались такими, какими были до вставки.</translation>
    </message>
    <message>
        <source>Stopped: taking the paste back...</source>
        <translation>Остановлено: вставка отменяется...</translation>
    </message>
    <message>
        <source>Pasting...</source>
        <translation>Вставка...</translation>
    </message>
    <message>
        <source>Structure objects deletion</source>
        <translation>Удаление объектов структуры</translation>
    </message>
    <message>
        <source>Delete selected objects?</source>
        <translation>Удалить выбранные объекты?</translation>
    </message>
    <message>
        <source>Deletion error</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>%1 of the %2 selected objects were deleted before the error; the others are kept.</source>
        <translation>До ошибки удалено объектов: %1 из %2 выбранных; остальные сохранены.</translation>
    </message>
    <message>
        <source>%1 of the %2 selected objects were deleted before the error, and part of what the next one holds; the others are kept.</source>
        <translation>До ошибки удалено объектов: %1 из %2 выбранных, а также часть содержимого следующего; остальные сохранены.</translation>
    </message>
    <message>
        <source>Part of what the object whose deletion failed holds was deleted before the error.</source>
        <translation>До ошибки была удалена часть содержимого объекта, удаление которого не удалось.</translation>
    </message>
    <message>
        <source>Copying...</source>
        <translation>Копирование...</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Копирование</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Вставка</translation>
    </message>
    <message>
        <source>Deleting</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Deleting the selected objects...</source>
        <translation>Удаление выбранных объектов...</translation>
    </message>
    <message>
        <source>The selected object was deleted in the open project, but the deletion is not in the project&apos;s file. The deletion is kept in the open project: saving the project to another file puts the deletion into that file.</source>
        <translation>Выбранный объект удалён в открытом проекте, но в файл проекта это удаление не попало. Удаление хранится в открытом проекте: если сохранить проект в другой файл, удаление попадёт в новый файл.</translation>
    </message>
    <message>
        <source>The %1 selected objects were deleted in the open project, but none of this is in the project&apos;s file. The deletion is kept in the open project: saving the project to another file puts the deletion into that file.</source>
        <translation>Выбранные объекты (%1) удалены в открытом проекте, но в файл проекта ничего из этого не попало. Удаление хранится в открытом проекте: если сохранить проект в другой файл, удаление попадёт в новый файл.</translation>
    </message>
    <message>
        <source>None of this is in the project&apos;s file. What was deleted is kept in the open project: saving the project to another file puts the deletion into that file.</source>
        <translation>Ничего из этого не попало в файл проекта. Удалённое хранится в открытом проекте: если сохранить проект в другой файл, удаление попадёт в новый файл.</translation>
    </message>
    <message>
        <source>The selected object was deleted in the open project, but the deletion is not in the project&apos;s file.</source>
        <translation>Выбранный объект удалён в открытом проекте, но в файл проекта это удаление не попало.</translation>
    </message>
    <message>
        <source>The %1 selected objects were deleted in the open project, but none of this is in the project&apos;s file.</source>
        <translation>Выбранные объекты (%1) удалены в открытом проекте, но в файл проекта ничего из этого не попало.</translation>
    </message>
    <message>
        <source>None of this is in the project&apos;s file.</source>
        <translation>Ничего из этого не попало в файл проекта.</translation>
    </message>
    <message>
        <source>Copying to the clipboard: this can no longer be stopped...</source>
        <translation>Копирование в буфер обмена: его уже нельзя остановить...</translation>
    </message>
    <message>
        <source>The copy could no longer be stopped: the selected objects are copied to the clipboard.</source>
        <translation>Копирование уже нельзя было остановить: выбранные объекты скопированы в буфер обмена.</translation>
    </message>
    <message>
        <source>Saving the paste: this can no longer be stopped...</source>
        <translation>Сохранение вставки: её уже нельзя остановить...</translation>
    </message>
    <message>
        <source>The paste could no longer be stopped: the objects from the clipboard are pasted.</source>
        <translation>Вставку уже нельзя было остановить: объекты из буфера обмена вставлены.</translation>
    </message>
    <message>
        <source>Deleting the selected objects: this can no longer be stopped...</source>
        <translation>Удаление выбранных объектов: его уже нельзя остановить...</translation>
    </message>
    <message>
        <source>The deletion could no longer be stopped: the selected objects are deleted.</source>
        <translation>Удаление уже нельзя было остановить: выбранные объекты удалены.</translation>
    </message>
    <message>
        <source>No project is open: the tree of its structure is shown here once a project is opened.</source>
        <translation>Проект не открыт: дерево его структуры появится здесь, когда проект будет открыт.</translation>
    </message>
    <message>
        <source>The paste was stopped: nothing of it was kept. The project is as it was before the paste, and its file holds it as it was last saved.</source>
        <translation>Вставка остановлена: ничего из неё не сохранено. Проект остался таким, каким был до вставки, а его файл хранит его таким, каким он был сохранён в последний раз.</translation>
    </message>
</context>
<context>
    <name>tervalis::DatabaseTabContent</name>
    <message>
        <source>Vibration Acceleration (m/s²)</source>
        <translation>Виброускорение (м/с²)</translation>
    </message>
    <message>
        <source>Vibration Velocity (mm/s)</source>
        <translation>Виброскорость (мм/с)</translation>
    </message>
    <message>
        <source>Vibration Displacement (µm)</source>
        <translation>Виброперемещение (мкм)</translation>
    </message>
    <message>
        <source>Temperature (°C)</source>
        <translation>Температура (°C)</translation>
    </message>
    <message>
        <source>STD</source>
        <translation>СКЗ</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>Пиковое</translation>
    </message>
    <message>
        <source>Peak-to-Peak</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Value Expressions</source>
        <translation>Представление значений</translation>
    </message>
    <message>
        <source>0dB levels</source>
        <translation>Уровни 0 дБ</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Агрегаты</translation>
    </message>
</context>
<context>
    <name>tervalis::DecimalSpinBox</name>
    <message>
        <source>Type a number from %1 to %2, with at most %3 digits after &quot;.&quot; or &quot;,&quot;</source>
        <translation>Введите число от %1 до %2, не более %3 знаков после «.» или «,»</translation>
    </message>
</context>
<context>
    <name>tervalis::DeviceTreeWidget</name>
    <message>
        <source>Device</source>
        <translation>Прибор</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Download Device to Database</source>
        <translation>Выгрузить данные прибора в базу</translation>
    </message>
</context>
<context>
    <name>tervalis::DiagramTabContent</name>
    <message>
        <source>Points</source>
        <translation>Точки</translation>
    </message>
    <message>
        <source>Change Image</source>
        <translation>Изменить изображение</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Приблизить</translation>
    </message>
    <message>
        <source>Mouse Wheel Up</source>
        <translation>Колесо мыши вверх</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Отдалить</translation>
    </message>
    <message>
        <source>Mouse Wheel Down</source>
        <translation>Колесо мыши вниз</translation>
    </message>
</context>
<context>
    <name>tervalis::DiagramsDock</name>
    <message>
        <source>Diagrams</source>
        <translation>Схемы</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Edit Diagram</source>
        <translation>Изменить схему</translation>
    </message>
    <message>
        <source>Delete Diagram</source>
        <translation>Удалить схему</translation>
    </message>
    <message>
        <source>Create Diagram</source>
        <translation>Создать схему</translation>
    </message>
    <message>
        <source>Diagram deletion</source>
        <translation>Удаление схемы</translation>
    </message>
    <message>
        <source>Delete diagram</source>
        <translation>Удалить схему</translation>
    </message>
    <message>
        <source>Creation error</source>
        <translation>Ошибка создания</translation>
    </message>
    <message>
        <source>Deletion error</source>
        <translation>Ошибка удаления</translation>
    </message>
</context>
<context>
    <name>tervalis::FileDialog</name>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tervalis::FrequencyDynamicObject</name>
    <message>
        <source>Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Frequency Dynamic</source>
        <translation>Частотная динамика</translation>
    </message>
</context>
<context>
    <name>tervalis::GeneralCategory</name>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
</context>
<context>
    <name>tervalis::GeneralPlotWidget</name>
    <message>
        <source>Context Menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Create Marker</source>
        <translation>Создать маркер</translation>
    </message>
    <message>
        <source>Disable Cursor</source>
        <translation>Убрать курсор</translation>
    </message>
    <message>
        <source>Copy Coordinates</source>
        <translation>Копировать координаты</translation>
    </message>
    <message>
        <source>Frequency Dynamic</source>
        <translation>Частотная динамика</translation>
    </message>
    <message>
        <source>Edit Marker</source>
        <translation>Изменить маркер</translation>
    </message>
    <message>
        <source>Delete Marker</source>
        <translation>Удалить маркер</translation>
    </message>
    <message>
        <source>The marker cannot be created</source>
        <translation>Не удалось создать маркер</translation>
    </message>
    <message>
        <source>The marker cannot be read</source>
        <translation>Не удалось прочитать маркер</translation>
    </message>
    <message>
        <source>The marker cannot be deleted</source>
        <translation>Не удалось удалить маркер</translation>
    </message>
    <message>
        <source>Markers</source>
        <translation>Маркеры</translation>
    </message>
    <message>
        <source>The markers cannot be read</source>
        <translation>Не удалось прочитать маркеры</translation>
    </message>
</context>
<context>
    <name>tervalis::ImageCropperDialog</name>
    <message>
        <source>Image Cropping</source>
        <translation>Обрезка изображения</translation>
    </message>
    <message>
        <source>Mouse Wheel Up</source>
        <translation>Колесо мыши вверх</translation>
    </message>
    <message>
        <source>Mouse Wheel Down</source>
        <translation>Колесо мыши вниз</translation>
    </message>
    <message>
        <source>Load Image</source>
        <translation>Загрузить изображение</translation>
    </message>
    <message>
        <source>Scale Up</source>
        <translation>Увеличить масштаб</translation>
    </message>
    <message>
        <source>Scale Down</source>
        <translation>Уменьшить масштаб</translation>
    </message>
    <message>
        <source>Fit Image</source>
        <translation>Вписать изображение</translation>
    </message>
    <message>
        <source>Flip Image</source>
        <translation>Отразить изображение</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Повернуть влево</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Повернуть вправо</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Приблизить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Отдалить</translation>
    </message>
    <message>
        <source>Images (*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib;*.rle)</source>
        <translation>Изображения (*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib;*.rle)</translation>
    </message>
    <message>
        <source>JPEG File Interchange Format (*.jpg;*.jpeg;*.jfif;*.jpe)</source>
        <translation>Формат обмена файлами JPEG (*.jpg;*.jpeg;*.jfif;*.jpe)</translation>
    </message>
    <message>
        <source>Portable Network Graphics (*.png)</source>
        <translation>Переносимая сетевая графика (*.png)</translation>
    </message>
    <message>
        <source>Bitmap Image File (*.bmp;*.dib;*.rle)</source>
        <translation>Точечный рисунок (*.bmp;*.dib;*.rle)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Can&apos;t load image</source>
        <translation>Не удалось загрузить изображение</translation>
    </message>
</context>
<context>
    <name>tervalis::MainWindow</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Create Project...</source>
        <translation>Создать проект...</translation>
    </message>
    <message>
        <source>Open Project...</source>
        <translation>Открыть проект...</translation>
    </message>
    <message>
        <source>Recent Projects</source>
        <translation>Недавние проекты</translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation>Закрыть проект</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Сохранить все</translation>
    </message>
    <message>
        <source>Device Management...</source>
        <translation>Управление устройствами...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Печать...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>Панели</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Панели инструментов</translation>
    </message>
    <message>
        <source>Open New Comparison Tab</source>
        <translation>Открыть новую вкладку сравнения</translation>
    </message>
    <message>
        <source>Open New Dynamic Tab</source>
        <translation>Открыть новую вкладку динамики</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Generate report...</source>
        <translation>Создать отчёт...</translation>
    </message>
    <message>
        <source>Reset Panels</source>
        <translation>Сбросить панели</translation>
    </message>
    <message>
        <source>Project file(*.tvp)</source>
        <translation>Файл проекта(*.tvp)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Любые файлы (*)</translation>
    </message>
    <message>
        <source>Close current project?</source>
        <translation>Закрыть текущий проект?</translation>
    </message>
    <message>
        <source>Project creating error</source>
        <translation>Ошибка создания проекта</translation>
    </message>
    <message>
        <source>Project loading error</source>
        <translation>Ошибка загрузки проекта</translation>
    </message>
    <message>
        <source>Project file creation error</source>
        <translation>Ошибка создания файла проекта</translation>
    </message>
    <message>
        <source>Project file loading error</source>
        <translation>Ошибка загрузки файла проекта</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; could not be written as it was closed</source>
        <translation>Файл проекта «%1» не удалось записать при закрытии</translation>
    </message>
    <message>
        <source>Its last changes were not saved. Its journal stays beside it: opened again with its journal, where it can be written, the project returns to its last complete save.</source>
        <translation>Последние изменения не сохранены. Рядом с файлом остаётся его журнал: если открыть проект снова вместе с журналом там, где в него можно писать, он вернётся к последнему завершённому сохранению.</translation>
    </message>
    <message>
        <source>Nothing was lost: the project held no change that its file did not, and the file holds its last save.</source>
        <translation>Ничего не потеряно: в проекте не было изменений, которых нет в его файле, и файл содержит его последнее сохранение.</translation>
    </message>
    <message>
        <source>Save the project as it is now, with every change not saved yet, to a file of your choice and go on there?</source>
        <translation>Сохранить проект в его нынешнем виде, со всеми ещё не сохранёнными изменениями, в выбранный вами файл и продолжить работу в нём?</translation>
    </message>
    <message>
        <source>Save the project as it is now to a file of your choice before it is closed? Otherwise it is lost.</source>
        <translation>Сохранить проект в его нынешнем виде в выбранный вами файл, прежде чем он будет закрыт? Иначе он будет потерян.</translation>
    </message>
    <message>
        <source>Save the project as it is now, with every change not saved yet, to a file of your choice before it is closed? Otherwise those changes are lost.</source>
        <translation>Сохранить проект в его нынешнем виде, со всеми ещё не сохранёнными изменениями, в выбранный вами файл, прежде чем он будет закрыт? Иначе эти изменения будут потеряны.</translation>
    </message>
    <message>
        <source>The project is open in &quot;%1&quot;: choose another file to save it to</source>
        <translation>Проект открыт из файла «%1»: выберите для сохранения другой файл</translation>
    </message>
    <message>
        <source>The project could not be saved to &quot;%1&quot;: %2</source>
        <translation>Не удалось сохранить проект в «%1»: %2</translation>
    </message>
    <message>
        <source>The disk of &quot;%1&quot; is full: the project could not be saved there</source>
        <translation>Диск, на котором находится «%1», заполнен: сохранить туда проект не удалось</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is on a read-only volume: the project could not be saved there</source>
        <translation>«%1» находится на томе только для чтения: сохранить туда проект не удалось</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written: permission denied. The project could not be saved there</source>
        <translation>В «%1» нельзя записать: доступ запрещён. Сохранить туда проект не удалось</translation>
    </message>
    <message>
        <source>The disk of &quot;%1&quot; is full: the project could not be created there</source>
        <translation>Диск, на котором находится «%1», заполнен: создать там проект не удалось</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is on a read-only volume: the project could not be created there</source>
        <translation>«%1» находится на томе только для чтения: создать там проект не удалось</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written: permission denied. The project could not be created there</source>
        <translation>В «%1» нельзя записать: доступ запрещён. Создать там проект не удалось</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is locked: another program has it open</source>
        <translation>«%1» заблокирован: его открыла другая программа</translation>
    </message>
    <message>
        <source>The project could not be created in &quot;%1&quot;: %2</source>
        <translation>Не удалось создать проект в «%1»: %2</translation>
    </message>
    <message>
        <source>The project could not be created in &quot;%1&quot;</source>
        <translation>Не удалось создать проект в «%1»</translation>
    </message>
    <message>
        <source>The project file was removed or replaced while open:
%1</source>
        <translation>Файл проекта был удалён или заменён, пока проект был открыт:
%1</translation>
    </message>
    <message>
        <source>The last changes could not be saved to the project file:
%1</source>
        <translation>Последние изменения не удалось сохранить в файл проекта:
%1</translation>
    </message>
    <message>
        <source>Unfinished save of the project</source>
        <translation>Незавершённое сохранение проекта</translation>
    </message>
    <message>
        <source>Project file closing error</source>
        <translation>Ошибка закрытия файла проекта</translation>
    </message>
    <message>
        <source>Project not saved</source>
        <translation>Проект не сохранён</translation>
    </message>
    <message>
        <source>Saving the project to another file</source>
        <translation>Сохранение проекта в другой файл</translation>
    </message>
    <message>
        <source>Another program wrote over the project file while it was open:
%1</source>
        <translation>Файл проекта был перезаписан другой программой, пока проект был открыт:
%1</translation>
    </message>
    <message>
        <source>The file is left as that program wrote it. The changes that could not be saved to it cannot be saved to another file either: the program holds the project only together with its file.</source>
        <translation>Файл оставлен таким, каким его записала та программа. Изменения, которые не удалось сохранить в него, нельзя сохранить и в другой файл: программа хранит проект только вместе с его файлом.</translation>
    </message>
    <message>
        <source>Memory failed to hold the changes that the project file could not take:
%1</source>
        <translation>Памяти не хватило, чтобы удержать изменения, которые файл проекта не смог принять:
%1</translation>
    </message>
    <message>
        <source>The changes made since its medium failed cannot be kept, nor saved to another file. The file holds the project as it was last saved.</source>
        <translation>Изменения, сделанные с тех пор, как его носитель отказал, сохранить нельзя — ни в нём, ни в другом файле. Файл хранит проект таким, каким он был сохранён в последний раз.</translation>
    </message>
    <message>
        <source>Analytics</source>
        <translation>Аналитика</translation>
    </message>
    <message>
        <source>Its last changes were not saved. Its journal stays beside it: opened again with its journal, where it can be written, the project is either as at its last complete save or with the whole of a later save that failed.</source>
        <translation>Последние изменения не сохранены. Рядом с файлом остаётся его журнал: если открыть проект снова вместе с журналом там, где в него можно писать, он окажется либо таким, как при последнем завершённом сохранении, либо целиком с более поздним неудавшимся сохранением.</translation>
    </message>
    <message>
        <source>The changes made since its medium failed cannot be kept, nor saved to another file. The file opens either as the project was last saved or with the whole of a later save that failed.</source>
        <translation>Изменения, сделанные с тех пор, как его носитель отказал, сохранить нельзя — ни в нём, ни в другом файле. Файл откроется либо с проектом таким, каким он был сохранён в последний раз, либо целиком с более поздним неудавшимся сохранением.</translation>
    </message>
    <message>
        <source>No project is open: there is none to close.</source>
        <translation>Открытого проекта нет: закрывать нечего.</translation>
    </message>
    <message>
        <source>The project named on the command line was not opened: only a file whose name ends in .tvp is opened as a project:</source>
        <translation>Проект, указанный в командной строке, не открыт: проектом открывается только файл, имя которого оканчивается на .tvp:</translation>
    </message>
    <message>
        <source>The project named on the command line was not opened: there is no file of that name:</source>
        <translation>Проект, указанный в командной строке, не открыт: файла с таким именем нет:</translation>
    </message>
    <message>
        <source>The last project was opened instead:</source>
        <translation>Вместо него открыт последний проект:</translation>
    </message>
    <message>
        <source>No project is open.</source>
        <translation>Открытого проекта нет.</translation>
    </message>
    <message>
        <source>Project not opened</source>
        <translation>Проект не открыт</translation>
    </message>
</context>
<context>
    <name>tervalis::MarkerEditDialog</name>
    <message>
        <source>Edit Marker</source>
        <translation>Изменение маркера</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>The marker cannot be read</source>
        <translation>Не удалось прочитать маркер</translation>
    </message>
    <message>
        <source>The marker cannot be saved</source>
        <translation>Не удалось сохранить маркер</translation>
    </message>
</context>
<context>
    <name>tervalis::MarkerListDialog</name>
    <message>
        <source>Markers</source>
        <translation>Маркеры</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Edit Marker</source>
        <translation>Изменить маркер</translation>
    </message>
    <message>
        <source>Delete Marker</source>
        <translation>Удалить маркер</translation>
    </message>
    <message>
        <source>Select Marker</source>
        <translation>Выбрать маркер</translation>
    </message>
    <message>
        <source>The markers cannot be read</source>
        <translation>Не удалось прочитать маркеры</translation>
    </message>
    <message>
        <source>The marker cannot be deleted</source>
        <translation>Не удалось удалить маркер</translation>
    </message>
</context>
<context>
    <name>tervalis::OutputGroupbox</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>Report file</source>
        <translation>Файл отчёта</translation>
    </message>
</context>
<context>
    <name>tervalis::PellixManagerDialog</name>
    <message>
        <source>%1 entries do not fit the collector&apos;s counter %2</source>
        <translation>%1 записей не помещаются в счётчик прибора %2</translation>
    </message>
    <message>
        <source>Database upload failed: the collector&apos;s files are as they were</source>
        <translation>Ошибка загрузки базы данных: файлы прибора остались прежними</translation>
    </message>
    <message>
        <source>Database upload failed: reading the collector again failed, and nothing of this upload was written to it</source>
        <translation>Ошибка загрузки базы данных: повторное чтение прибора не удалось, и ничего из этой загрузки на него не записано</translation>
    </message>
    <message>
        <source>Connect the collector to this computer again before using it: the upload stopped while its files were being replaced, and reading the collector here finishes it</source>
        <translation>Подключите прибор к этому компьютеру снова, прежде чем работать с ним: загрузка остановилась, когда его файлы заменялись, и чтение прибора здесь её завершит</translation>
    </message>
    <message>
        <source>The collector&apos;s %1 holds no record</source>
        <translation>Файл прибора %1 не содержит ни одной записи</translation>
    </message>
    <message>
        <source>The collector&apos;s files are no longer in %1</source>
        <translation>Файлов прибора больше нет в %1</translation>
    </message>
    <message>
        <source>The record %1 cannot be written to the collector</source>
        <translation>Запись %1 не удаётся записать в прибор</translation>
    </message>
    <message>
        <source>Frequency cannot be more than 10 kHz</source>
        <translation>Частота не может превышать 10 кГц</translation>
    </message>
    <message>
        <source>Envelope works only on channel A</source>
        <translation>Огибающая работает только на канале A</translation>
    </message>
    <message>
        <source>Temperature measurements are not supported</source>
        <translation>Измерения температуры не поддерживаются</translation>
    </message>
    <message>
        <source>Resolution/sample size cant be more than 1600/4096</source>
        <translation>Разрешение/длина выборки не может превышать 1600/4096</translation>
    </message>
    <message>
        <source>Unit updated</source>
        <translation>Агрегат обновлён</translation>
    </message>
    <message>
        <source>Unit created</source>
        <translation>Агрегат создан</translation>
    </message>
    <message>
        <source>Point updated</source>
        <translation>Точка обновлена</translation>
    </message>
    <message>
        <source>Point created</source>
        <translation>Точка создана</translation>
    </message>
    <message>
        <source>Capture specification rewritten</source>
        <translation>Задание на измерение перезаписано</translation>
    </message>
    <message>
        <source>Capture specification updated</source>
        <translation>Задание на измерение обновлено</translation>
    </message>
    <message>
        <source>Capture specification created</source>
        <translation>Задание на измерение создано</translation>
    </message>
    <message>
        <source>Diagram updated</source>
        <translation>Схема обновлена</translation>
    </message>
    <message>
        <source>Diagram created</source>
        <translation>Схема создана</translation>
    </message>
    <message>
        <source>Route updated</source>
        <translation>Маршрут обновлён</translation>
    </message>
    <message>
        <source>Route created</source>
        <translation>Маршрут создан</translation>
    </message>
    <message>
        <source>Uploading database</source>
        <translation>Загрузка базы данных в прибор</translation>
    </message>
    <message>
        <source>Device update required</source>
        <translation>Требуется обновление прибора</translation>
    </message>
    <message>
        <source>Capture specification setting are not compatible with the device</source>
        <translation>Настройки заданий на измерение несовместимы с прибором</translation>
    </message>
    <message>
        <source>Updating Pellix2 database</source>
        <translation>Обновление базы данных Pellix2</translation>
    </message>
    <message>
        <source>Creating Pellix2 database</source>
        <translation>Создание базы данных Pellix2</translation>
    </message>
    <message>
        <source>Writing the collector&apos;s files</source>
        <translation>Запись файлов прибора</translation>
    </message>
    <message numerus="yes">
        <source>%n capture specification(s) of the database %1 locked: the collector holds them</source>
        <translation>
            <numerusform>%n задание на измерение базы данных %1 заблокировано: оно есть в приборе</numerusform>
            <numerusform>%n задания на измерение базы данных %1 заблокированы: они есть в приборе</numerusform>
            <numerusform>%n заданий на измерение базы данных %1 заблокировано: они есть в приборе</numerusform>
        </translation>
    </message>
    <message>
        <source>The upload finished on the collector was of the database %1 of the project %2: its capture specifications are locked when that project reads the collector</source>
        <translation>Завершённая на приборе загрузка относилась к базе данных %1 проекта %2: её задания на измерение будут заблокированы, когда этот проект прочитает прибор</translation>
    </message>
    <message>
        <source>Database upload completed</source>
        <translation>Загрузка базы данных завершена</translation>
    </message>
    <message>
        <source>Database upload cancelled</source>
        <translation>Загрузка базы данных отменена</translation>
    </message>
    <message>
        <source>Database upload failed</source>
        <translation>Ошибка загрузки базы данных</translation>
    </message>
    <message>
        <source>Loading data</source>
        <translation>Чтение данных</translation>
    </message>
    <message>
        <source>Stored: %1, already in the project: %2, duplicate on the collector: %3, corrupted: %4</source>
        <translation>Сохранено: %1, уже в проекте: %2, повторов на приборе: %3, повреждённых: %4</translation>
    </message>
    <message>
        <source>The collector&apos;s database of the units %1 is not in the project (id %2)</source>
        <translation>Базы данных прибора с агрегатами %1 нет в проекте (идентификатор %2)</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Unit is missing in database</source>
        <translation>Агрегат отсутствует в базе данных</translation>
    </message>
    <message>
        <source>Point is missing in unit</source>
        <translation>Точка отсутствует в агрегате</translation>
    </message>
    <message>
        <source>Capture specification is missing in point</source>
        <translation>Задание на измерение отсутствует в точке</translation>
    </message>
    <message>
        <source>Data loading cancelled</source>
        <translation>Чтение данных отменено</translation>
    </message>
    <message>
        <source>Corrupted data</source>
        <translation>Повреждённые данные</translation>
    </message>
    <message>
        <source>Duplicate on the collector</source>
        <translation>Повтор на приборе</translation>
    </message>
    <message>
        <source>End of data loading</source>
        <translation>Чтение данных завершено</translation>
    </message>
    <message>
        <source>Data loading failed</source>
        <translation>Ошибка чтения данных</translation>
    </message>
    <message>
        <source>Saving the project</source>
        <translation>Сохранение проекта</translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) stored before the failure were saved</source>
        <translation>
            <numerusform>%n измерение, записанное до сбоя, сохранено</numerusform>
            <numerusform>%n измерения, записанные до сбоя, сохранены</numerusform>
            <numerusform>%n измерений, записанных до сбоя, сохранены</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing of the download was saved: the project is as it was before it</source>
        <translation>Ничего из прочитанного не сохранено: проект остался таким, каким был до чтения данных</translation>
    </message>
    <message>
        <source>Nothing of the download was saved: the project and its file are as they were before it, and the measurements stay on the collector for a later download</source>
        <translation>Ничего из прочитанного не сохранено: проект и его файл остались такими, какими были до чтения данных, а измерения остаются в приборе и будут загружены при следующем чтении</translation>
    </message>
    <message>
        <source>Nothing was downloaded: the project could not be saved before the download; the measurements stay on the collector</source>
        <translation>Данные не загружены: проект не удалось сохранить перед чтением данных; измерения остаются в приборе</translation>
    </message>
    <message>
        <source>Measurement records on the collector: %1</source>
        <translation>Записей измерений на приборе: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) in databases made on the collector</source>
        <translation>
            <numerusform>%n измерение в базах данных, созданных на приборе</numerusform>
            <numerusform>%n измерения в базах данных, созданных на приборе</numerusform>
            <numerusform>%n измерений в базах данных, созданных на приборе</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n free measurement(s), under no capture specification</source>
        <translation>
            <numerusform>%n свободное измерение, без задания на измерение</numerusform>
            <numerusform>%n свободных измерения, без задания на измерение</numerusform>
            <numerusform>%n свободных измерений, без задания на измерение</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a unit, point or capture specification that cannot be read</source>
        <translation>
            <numerusform>%n измерение в агрегате, точке или задании на измерение, запись которых не читается</numerusform>
            <numerusform>%n измерения в агрегате, точке или задании на измерение, запись которых не читается</numerusform>
            <numerusform>%n измерений в агрегате, точке или задании на измерение, запись которых не читается</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a unit, point or capture specification that the collector does not hold</source>
        <translation>
            <numerusform>%n измерение в агрегате, точке или задании на измерение, которых нет на приборе</numerusform>
            <numerusform>%n измерения в агрегате, точке или задании на измерение, которых нет на приборе</numerusform>
            <numerusform>%n измерений в агрегате, точке или задании на измерение, которых нет на приборе</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) not downloaded: the project could not be saved</source>
        <translation>
            <numerusform>%n измерение не загружено: проект не удалось сохранить</numerusform>
            <numerusform>%n измерения не загружены: проект не удалось сохранить</numerusform>
            <numerusform>%n измерений не загружено: проект не удалось сохранить</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) not downloaded: the download stopped before them</source>
        <translation>
            <numerusform>%n измерение не прочитано: чтение данных остановлено раньше</numerusform>
            <numerusform>%n измерения не прочитаны: чтение данных остановлено раньше</numerusform>
            <numerusform>%n измерений не прочитаны: чтение данных остановлено раньше</numerusform>
        </translation>
    </message>
    <message>
        <source>The collector is no longer connected</source>
        <translation>Прибор больше не подключён</translation>
    </message>
    <message>
        <source>The collector manager needs an open project</source>
        <translation>Для работы с приборами нужен открытый проект</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Приборы</translation>
    </message>
    <message>
        <source>Pellix2</source>
        <translation>Pellix2</translation>
    </message>
    <message>
        <source>Morva2</source>
        <translation>Morva2</translation>
    </message>
    <message>
        <source>Device loaded</source>
        <translation>Прибор загружен</translation>
    </message>
    <message>
        <source>Error loading device</source>
        <translation>Ошибка загрузки прибора</translation>
    </message>
    <message>
        <source>Local Name</source>
        <translation>Локальное название</translation>
    </message>
    <message>
        <source>Start loading data</source>
        <translation>Начало чтения данных</translation>
    </message>
    <message>
        <source>%1: the record at byte %2 cannot be read; the upload would make it again</source>
        <translation>%1: запись с байта %2 не читается; загрузка в прибор создала бы её заново</translation>
    </message>
    <message>
        <source>The collector&apos;s records of the database cannot all be read</source>
        <translation>Не все записи этой базы данных на приборе читаются</translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s)</source>
        <translation>
            <numerusform>%n агрегат</numerusform>
            <numerusform>%n агрегата</numerusform>
            <numerusform>%n агрегатов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n point(s)</source>
        <translation>
            <numerusform>%n точка</numerusform>
            <numerusform>%n точки</numerusform>
            <numerusform>%n точек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n capture specification(s)</source>
        <translation>
            <numerusform>%n задание на измерение</numerusform>
            <numerusform>%n задания на измерение</numerusform>
            <numerusform>%n заданий на измерение</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n diagram(s)</source>
        <translation>
            <numerusform>%n схема</numerusform>
            <numerusform>%n схемы</numerusform>
            <numerusform>%n схем</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n route(s)</source>
        <translation>
            <numerusform>%n маршрут</numerusform>
            <numerusform>%n маршрута</numerusform>
            <numerusform>%n маршрутов</numerusform>
        </translation>
    </message>
    <message>
        <source>Prepared and not written to the collector: %1</source>
        <translation>Подготовлено и не записано в прибор: %1</translation>
    </message>
    <message>
        <source>Prepared for the collector: %1</source>
        <translation>Подготовлено для прибора: %1</translation>
    </message>
    <message>
        <source>Failed at %p%</source>
        <translation>Сбой на %p%</translation>
    </message>
    <message>
        <source>The collector holds a database without units that this project does not hold: there is nothing in it to download</source>
        <translation>В приборе есть база данных без агрегатов, которой нет в этом проекте: загружать из неё нечего</translation>
    </message>
    <message>
        <source>The capture specifications of the database %1 that the collector holds could not be locked: %2. The collector keeps them to be locked at its next reading</source>
        <translation>Не удалось заблокировать задания на измерение базы данных %1, которые хранит прибор: %2. Прибор сохраняет их, и они будут заблокированы при следующем чтении прибора</translation>
    </message>
    <message>
        <source>The uploaded capture specifications could not be locked in the project: %1. The collector keeps them to be locked: the next reading of the collector with this project locks them</source>
        <translation>Не удалось заблокировать загруженные задания на измерение в проекте: %1. Прибор сохраняет их для блокировки: следующее чтение прибора с этим проектом их заблокирует</translation>
    </message>
    <message>
        <source>The uploaded capture specifications could not be locked in the project: %1. Upload the database again once the project can be saved, which locks them</source>
        <translation>Не удалось заблокировать загруженные задания на измерение в проекте: %1. Когда проект снова можно будет сохранить, загрузите базу данных ещё раз: это их заблокирует</translation>
    </message>
    <message>
        <source>its %1 holds no record</source>
        <translation>в его файле %1 нет ни одной записи</translation>
    </message>
    <message>
        <source>it has no %1</source>
        <translation>в нём нет файла %1</translation>
    </message>
    <message>
        <source>Upload to the collector</source>
        <translation>Загрузка в прибор</translation>
    </message>
    <message>
        <source>Download from the collector</source>
        <translation>Чтение из прибора</translation>
    </message>
    <message>
        <source>Upload undone</source>
        <translation>Загрузка отменена</translation>
    </message>
    <message>
        <source>Upload stopped: neither finished nor undone</source>
        <translation>Загрузка прервана: не завершена и не отменена</translation>
    </message>
    <message>
        <source>Upload stopped: not ended by the reading</source>
        <translation>Загрузка прервана: чтение прибора не довело её до конца</translation>
    </message>
    <message>
        <source>Reading the collector again</source>
        <translation>Повторное чтение прибора</translation>
    </message>
    <message>
        <source>Locking the uploaded capture specifications</source>
        <translation>Блокировка загруженных заданий на измерение</translation>
    </message>
    <message>
        <source>Database upload to %1 refused: files an earlier upload left on the collector are still there</source>
        <translation>Загрузка базы данных в %1 отклонена: файлы, оставленные на приборе прежней загрузкой, всё ещё на нём</translation>
    </message>
    <message>
        <source>Connect the collector to this computer again before using it: the upload stopped while its files were being replaced</source>
        <translation>Подключите прибор к этому компьютеру снова, прежде чем работать с ним: загрузка остановилась, когда его файлы заменялись</translation>
    </message>
    <message>
        <source>its list (%1)</source>
        <translation>её список (%1)</translation>
    </message>
    <message>
        <source>the files it had not put in place (%1)</source>
        <translation>файлы, которые она не успела поставить на место (%1)</translation>
    </message>
    <message>
        <source>its copies of the files it replaced, as they were before it (%1)</source>
        <translation>её копии заменённых ею файлов в том виде, в каком они были до неё (%1)</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished nor undone.</source>
        <translation>Прерванную загрузку на %1 нельзя ни завершить, ни отменить.</translation>
    </message>
    <message>
        <source>Upload now?</source>
        <translation>Загрузить сейчас?</translation>
    </message>
    <message>
        <source>Database upload to %1 not written: download the collector&apos;s measurements into the project first, then upload the database again</source>
        <translation>Загрузка базы данных в %1 не выполнена: сначала выгрузите измерения прибора в проект, затем снова загрузите базу данных в прибор</translation>
    </message>
    <message>
        <source>The upload is written over what the upload stopped on %1 left</source>
        <translation>Загрузка записывается поверх того, что оставила прерванная загрузка на %1</translation>
    </message>
    <message>
        <source>%1 is not a file the collector could have made: the upload builds on its copy %2, the last version of it that the collector held</source>
        <translation>%1 — не тот файл, который мог записать прибор: загрузка строится на его копии %2 — последней версии этого файла, которая была в приборе</translation>
    </message>
    <message>
        <source>%1 is missing: the upload builds on its copy %2, the last version of it that the collector held</source>
        <translation>%1 отсутствует: загрузка строится на его копии %2 — последней версии этого файла, которая была в приборе</translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a capture specification that a stopped upload left below nothing: they stay on the collector, and a download after an upload of their database stores them</source>
        <translation>
            <numerusform>%n измерение в задании на измерение, которое прерванная загрузка оставила вне дерева: оно остаётся в приборе, и выгрузка после загрузки его базы данных сохранит его</numerusform>
            <numerusform>%n измерения в задании на измерение, которое прерванная загрузка оставила вне дерева: они остаются в приборе, и выгрузка после загрузки их базы данных сохранит их</numerusform>
            <numerusform>%n измерений в задании на измерение, которое прерванная загрузка оставила вне дерева: они остаются в приборе, и выгрузка после загрузки их базы данных сохранит их</numerusform>
        </translation>
    </message>
    <message>
        <source>The upload finished on the collector was of a database this project does not hold (id %1): its capture specifications are locked when the project that holds it reads the collector</source>
        <translation>Завершённая в приборе загрузка была загрузкой базы данных, которой нет в этом проекте (номер %1): её задания на измерение будут заблокированы, когда проект, в котором она есть, прочитает прибор</translation>
    </message>
    <message>
        <source>%1 lost its data, and neither its new contents nor a copy of it as it was are left.</source>
        <translation>%1 потерял данные, и не осталось ни его нового содержимого, ни копии прежнего.</translation>
    </message>
    <message>
        <source>The collector may have measured into them since.</source>
        <translation>С тех пор прибор мог записать в них измерения.</translation>
    </message>
    <message>
        <source>Uploading now writes the database %1 onto the collector&apos;s files as they are now, keeping what the collector wrote in them, and replaces what the stopped upload left: %2.</source>
        <translation>Загрузка сейчас запишет базу данных %1 в файлы прибора в их нынешнем виде, сохранив то, что прибор в них записал, и заменит то, что оставила прерванная загрузка: %2.</translation>
    </message>
    <message>
        <source>Neither the stopped upload&apos;s list nor the collector&apos;s records tell which database it was of: if it was not %1, upload that one too before using the collector.</source>
        <translation>Ни список прерванной загрузки, ни записи прибора не говорят, какую базу данных она загружала: если не %1, загрузите в прибор и ту базу данных, прежде чем пользоваться прибором.</translation>
    </message>
    <message numerus="yes">
        <source>its records stay on the collector as the stop left them, %n of them below nothing, where an upload of it takes them up</source>
        <translation>
            <numerusform>её записи остаются в приборе такими, какими их оставил обрыв, %n из них вне дерева, и загрузка этой базы данных вернёт их на место</numerusform>
            <numerusform>её записи остаются в приборе такими, какими их оставил обрыв, %n из них вне дерева, и загрузка этой базы данных вернёт их на место</numerusform>
            <numerusform>её записи остаются в приборе такими, какими их оставил обрыв, %n из них вне дерева, и загрузка этой базы данных вернёт их на место</numerusform>
        </translation>
    </message>
    <message>
        <source>its records stay on the collector as the stop left them, part new, until it is uploaded again</source>
        <translation>её записи остаются в приборе такими, какими их оставил обрыв, частично новыми, пока она не будет загружена снова</translation>
    </message>
    <message>
        <source>The stopped upload was of the database %1, not of %2: %3. Upload %1 too before using the collector.</source>
        <translation>Прерванная загрузка загружала базу данных %1, а не %2: %3. Загрузите в прибор и базу данных %1, прежде чем пользоваться прибором.</translation>
    </message>
    <message numerus="yes">
        <source>The download kept in the project every measurement it could reach, but %n measurement(s) stand below records the stopped upload left part new: they stay on the collector, and a download after an upload of their database stores them.</source>
        <translation>
            <numerusform>Выгрузка сохранила в проекте все измерения, до которых смогла дойти, но %n измерение находится под записями, которые прерванная загрузка оставила частично новыми: оно остаётся в приборе, и выгрузка после загрузки его базы данных сохранит его.</numerusform>
            <numerusform>Выгрузка сохранила в проекте все измерения, до которых смогла дойти, но %n измерения находятся под записями, которые прерванная загрузка оставила частично новыми: они остаются в приборе, и выгрузка после загрузки их базы данных сохранит их.</numerusform>
            <numerusform>Выгрузка сохранила в проекте все измерения, до которых смогла дойти, но %n измерений находятся под записями, которые прерванная загрузка оставила частично новыми: они остаются в приборе, и выгрузка после загрузки их базы данных сохранит их.</numerusform>
        </translation>
    </message>
    <message>
        <source>The collector was read again after its measurements were downloaded: downloading them again first keeps in the project what it measured since, whatever becomes of the collector&apos;s files.</source>
        <translation>Прибор был прочитан снова после того, как его измерения были выгружены: если сначала выгрузить их ещё раз, в проекте сохранится то, что он измерил с тех пор, что бы ни стало с файлами прибора.</translation>
    </message>
    <message>
        <source>No download of the collector&apos;s measurements followed this reading of it: downloading them first keeps them in the project, whatever becomes of the collector&apos;s files.</source>
        <translation>После этого чтения прибора его измерения не выгружались: если сначала выгрузить их, они сохранятся в проекте, что бы ни стало с файлами прибора.</translation>
    </message>
    <message>
        <source>the marks of the files it made (%1)</source>
        <translation>метки созданных ею файлов (%1)</translation>
    </message>
    <message>
        <source>Nothing is left to check these files against what the upload read or put in place: %1.</source>
        <translation>Не осталось ничего, по чему эти файлы можно сверить с прочитанным или поставленным на место загрузкой: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%1 held %n record(s) of zero bytes only: their data was lost before this upload, and they are not written back</source>
        <translation>
            <numerusform>В %1 была %n запись только из нулевых байтов: её данные были потеряны до этой загрузки, и она не записана обратно</numerusform>
            <numerusform>В %1 было %n записи только из нулевых байтов: их данные были потеряны до этой загрузки, и они не записаны обратно</numerusform>
            <numerusform>В %1 было %n записей только из нулевых байтов: их данные были потеряны до этой загрузки, и они не записаны обратно</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n record(s) of zero bytes only: their data is lost, and no measurement is taken up from them</source>
        <translation>
            <numerusform>В %1 %n запись только из нулевых байтов: её данные потеряны, и измерение из неё не выгружается</numerusform>
            <numerusform>В %1 %n записи только из нулевых байтов: их данные потеряны, и измерения из них не выгружаются</numerusform>
            <numerusform>В %1 %n записей только из нулевых байтов: их данные потеряны, и измерения из них не выгружаются</numerusform>
        </translation>
    </message>
    <message>
        <source>No collector is connected.</source>
        <translation>Прибор не подключён.</translation>
    </message>
    <message>
        <source>A collector connected to the computer by USB shows as a drive whose root folder holds GLOBALS.DAT. Connect it, wait until the system shows its drive, then press %1.</source>
        <translation>Прибор, подключённый к компьютеру по USB, виден как диск, в корневой папке которого есть файл GLOBALS.DAT. Подключите прибор, дождитесь, пока система покажет его диск, и нажмите «%1».</translation>
    </message>
    <message>
        <source>Drives looked at: %1, at %2</source>
        <translation>Просмотрено дисков: %1, в %2</translation>
    </message>
    <message>
        <source>No collector connected</source>
        <translation>Прибор не подключён</translation>
    </message>
    <message>
        <source>The data of %1 were lost before this upload: their records of zero bytes only are left out</source>
        <translation>Данные %1 были потеряны до этой загрузки: их записи только из нулевых байтов пропущены</translation>
    </message>
    <message>
        <source>What they held of the other databases the collector holds is lost with them</source>
        <translation>То, что в них было из других баз данных прибора, потеряно вместе с ними</translation>
    </message>
    <message>
        <source>Read the collector again before using it: the upload stopped while its files were being replaced, and a reading here finishes or undoes it</source>
        <translation>Прочитайте прибор снова, прежде чем пользоваться им: загрузка остановилась, когда его файлы заменялись, и чтение прибора здесь завершит или отменит её</translation>
    </message>
    <message>
        <source>Files of the collector lost their data</source>
        <translation>Файлы прибора потеряли данные</translation>
    </message>
    <message>
        <source>The collector could not be read</source>
        <translation>Прибор не удалось прочитать</translation>
    </message>
    <message>
        <source>Read the collector again: its reading left a file there</source>
        <translation>Прочитайте прибор снова: чтение оставило в нём свой файл</translation>
    </message>
    <message>
        <source>the plan of a reading that ended what it left (%1)</source>
        <translation>план чтения, которое доводило до конца оставленное ею (%1)</translation>
    </message>
    <message>
        <source>the bytes of copies on their way back over their files (%1)</source>
        <translation>байты копий, возвращаемые на место их файлов (%1)</translation>
    </message>
    <message>
        <source>the collector&apos;s list of locks on its way to its name (%1)</source>
        <translation>список блокировок прибора, ещё не поставленный под своё имя (%1)</translation>
    </message>
    <message>
        <source>The project could not go back to its save before the download and was closed: its file opens either as it was before the download or with the whole download, and the measurements stay on the collector</source>
        <translation>Проект не удалось вернуть к сохранению перед чтением данных, и он закрыт: его файл откроется либо таким, каким был до чтения данных, либо со всеми прочитанными данными, а измерения остаются в приборе</translation>
    </message>
    <message>
        <source>Nothing of the download was saved: the project could not go back to its save before the download and was closed, its file opens as it was before the download, and the measurements stay on the collector for a later download</source>
        <translation>Ничего из прочитанного не сохранено: проект не удалось вернуть к сохранению перед чтением данных, и он закрыт, его файл откроется таким, каким был до чтения данных, а измерения остаются в приборе и будут загружены при следующем чтении</translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) in the project file with the whole download or not at all: its save failed and could not be taken back</source>
        <translation>
            <numerusform>%n измерение окажется в файле проекта вместе со всеми прочитанными данными или не окажется вовсе: сохранение не удалось, и его не удалось отменить</numerusform>
            <numerusform>%n измерения окажутся в файле проекта вместе со всеми прочитанными данными или не окажутся вовсе: сохранение не удалось, и его не удалось отменить</numerusform>
            <numerusform>%n измерений окажутся в файле проекта вместе со всеми прочитанными данными или не окажутся вовсе: сохранение не удалось, и его не удалось отменить</numerusform>
        </translation>
    </message>
    <message>
        <source>The download could no longer be stopped when Cancel was pressed: it had run to its end. Measurements stored: %1</source>
        <translation>Чтение данных уже нельзя было остановить, когда была нажата «Отмена»: оно дошло до конца. Сохранено измерений: %1</translation>
    </message>
    <message>
        <source>Upload failed: nothing of it was written to the collector</source>
        <translation>Загрузка не удалась: в прибор из неё ничего не записано</translation>
    </message>
    <message>
        <source>Measurements not downloaded: %1</source>
        <translation>Не загружено измерений: %1</translation>
    </message>
    <message>
        <source>The upload could no longer be stopped when Cancel was pressed: it went on until it failed</source>
        <translation>Загрузку уже нельзя было остановить, когда была нажата «Отмена»: она продолжалась до сбоя</translation>
    </message>
    <message>
        <source>The upload could no longer be stopped when Cancel was pressed: it had run to its end, and nothing on the collector needed changing</source>
        <translation>Загрузку уже нельзя было остановить, когда была нажата «Отмена»: она дошла до конца, и менять в приборе ничего не понадобилось</translation>
    </message>
    <message>
        <source>The upload could no longer be stopped when Cancel was pressed: it had run to its end. Written to the collector: %1</source>
        <translation>Загрузку уже нельзя было остановить, когда была нажата «Отмена»: она дошла до конца. Записано в прибор: %1</translation>
    </message>
    <message>
        <source>The download could no longer be stopped when Cancel was pressed: it went on until it failed</source>
        <translation>Чтение данных уже нельзя было остановить, когда была нажата «Отмена»: оно продолжалось до сбоя</translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) in databases that this project does not hold</source>
        <translation>
            <numerusform>%n измерение в базах данных, которых нет в этом проекте</numerusform>
            <numerusform>%n измерения в базах данных, которых нет в этом проекте</numerusform>
            <numerusform>%n измерений в базах данных, которых нет в этом проекте</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a unit, point or capture specification that the project lacks</source>
        <translation>
            <numerusform>%n измерение в агрегате, точке или задании на измерение, которых нет в проекте</numerusform>
            <numerusform>%n измерения в агрегате, точке или задании на измерение, которых нет в проекте</numerusform>
            <numerusform>%n измерений в агрегате, точке или задании на измерение, которых нет в проекте</numerusform>
        </translation>
    </message>
    <message>
        <source>Upload %1 before using the collector</source>
        <translation>Загрузите %1 в прибор, прежде чем пользоваться им</translation>
    </message>
    <message>
        <source>The stopped upload was of the database with the id %1, not of %2: %3. Upload it too, from the project that made it, before using the collector.</source>
        <translation>Прерванная загрузка загружала базу данных с идентификатором %1, а не %2: %3. Прежде чем пользоваться прибором, загрузите в него и эту базу данных из создавшего её проекта.</translation>
    </message>
    <message>
        <source>Since the upload list was written, the collector wrote into %1.</source>
        <translation>После того как был записан список загрузки, прибор записал данные в %1.</translation>
    </message>
    <message>
        <source>Since a reading left its plan %1 on the collector, the collector wrote into %2.</source>
        <translation>После того как чтение оставило в приборе свой план %1, прибор записал данные в %2.</translation>
    </message>
    <message>
        <source>Since the upload list was written, %1 changed, as far as what is left tells, not as the collector changes its files.</source>
        <translation>После того как был записан список загрузки, содержимое %1 изменилось, насколько можно судить по оставшемуся, не так, как прибор меняет свои файлы.</translation>
    </message>
    <message>
        <source>Since a reading left its plan %1 on the collector, %2 changed, as far as what is left tells, not as the collector changes its files.</source>
        <translation>После того как чтение оставило в приборе свой план %1, содержимое %2 изменилось, насколько можно судить по оставшемуся, не так, как прибор меняет свои файлы.</translation>
    </message>
</context>
<context>
    <name>tervalis::PlotStyleDialog</name>
    <message>
        <source>Plot Style</source>
        <translation>Стиль графика</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Сплошная</translation>
    </message>
    <message>
        <source>Dash</source>
        <translation>Штриховая</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>Пунктирная</translation>
    </message>
    <message>
        <source>Dash Dot</source>
        <translation>Штрихпунктирная</translation>
    </message>
    <message>
        <source>Dash Dot Dot</source>
        <translation>Штрих и две точки</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Круг</translation>
    </message>
    <message>
        <source>Triangle Downwards</source>
        <translation>Треугольник вниз</translation>
    </message>
    <message>
        <source>Triangle Upwards</source>
        <translation>Треугольник вверх</translation>
    </message>
    <message>
        <source>Triangle Right</source>
        <translation>Треугольник вправо</translation>
    </message>
    <message>
        <source>Triangle Left</source>
        <translation>Треугольник влево</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Квадрат</translation>
    </message>
    <message>
        <source>Pentagon</source>
        <translation>Пятиугольник</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Шестиугольник</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Звезда</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Плюс</translation>
    </message>
    <message>
        <source>Prism</source>
        <translation>Ромб</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Крест</translation>
    </message>
    <message>
        <source>Line Style</source>
        <translation>Тип линии</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Толщина линии</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Symbol Type</source>
        <translation>Тип символа</translation>
    </message>
    <message>
        <source>Symbol Size</source>
        <translation>Размер символа</translation>
    </message>
</context>
<context>
    <name>tervalis::PlotTabContent</name>
    <message>
        <source>Frequency Dynamic</source>
        <translation>Частотная динамика</translation>
    </message>
</context>
<context>
    <name>tervalis::PointTabContent</name>
    <message>
        <source>Random</source>
        <translation>Произвольное</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Вертикальное</translation>
    </message>
    <message>
        <source>Transverse</source>
        <translation>Поперечное</translation>
    </message>
    <message>
        <source>Axial</source>
        <translation>Осевое</translation>
    </message>
    <message>
        <source>Synchronous Point</source>
        <translation>Синхронная точка</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>Data Collection Specifications</source>
        <translation>Спецификации измерений</translation>
    </message>
</context>
<context>
    <name>tervalis::PointsWidget</name>
    <message>
        <source>Points</source>
        <translation>Точки</translation>
    </message>
</context>
<context>
    <name>tervalis::ProjectControl</name>
    <message>
        <source>The project file &quot;%1&quot; is locked: another program has it open</source>
        <translation>Файл проекта «%1» заблокирован: его открыла другая программа</translation>
    </message>
    <message>
        <source>The last project, &quot;%1&quot;, is not there any more: it was moved, renamed or removed</source>
        <translation>Последнего проекта «%1» больше нет на месте: его переместили, переименовали или удалили</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; does not exist</source>
        <translation>Файл проекта «%1» не существует</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a project file</source>
        <translation>Файл «%1» не является файлом проекта</translation>
    </message>
    <message>
        <source>The project&apos;s disk is full (%1): opening the project needs room for its journal</source>
        <translation>Диск проекта заполнен (%1): для открытия проекта нужно место для его журнала</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is on a read-only volume: it opens only where it can be written</source>
        <translation>Файл проекта «%1» находится на томе только для чтения: он открывается только там, где в него можно писать</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; cannot be opened: permission to write it or its folder is denied</source>
        <translation>Файл проекта «%1» нельзя открыть: нет разрешения на запись в него или в его папку</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; could not be opened: %2</source>
        <translation>Не удалось открыть файл проекта «%1»: %2</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; could not be read</source>
        <translation>Не удалось прочитать файл проекта «%1»</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; was left unfinished by the program that last wrote it, in the middle of writing a change: that change was undone, and the file holds what it held at its last complete save.</source>
        <translation>Проект «%1» остался незавершённым: программа, которая последней записывала его, остановилась посреди записи изменения. Это изменение отменено, и файл содержит то, что было в нём при последнем завершённом сохранении.</translation>
    </message>
    <message>
        <source>A journal of an unfinished save was found beside the project &quot;%1&quot;, but it is not this file&apos;s own: it was not applied, the file was left as it is, and the journal was kept as &quot;%2&quot;.</source>
        <translation>Рядом с проектом «%1» найден журнал незавершённого сохранения, но он относится не к этому файлу: журнал не применён, файл оставлен как есть, а журнал сохранён как «%2».</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; is on a volume that does not lock files, and a journal was found beside it: another program may have the project open. The file was opened as it is, and the journal was kept as &quot;%2&quot;. If another program has the project open, it can save it no more: close it there.</source>
        <translation>Проект «%1» лежит на томе, который не блокирует файлы, и рядом с ним найден журнал: возможно, проект открыт в другой программе. Файл открыт как есть, а журнал сохранён как «%2». Если проект открыт в другой программе, сохранить его там больше не удастся: закройте его там.</translation>
    </message>
    <message>
        <source>DB</source>
        <translation>БД</translation>
    </message>
    <message>
        <source>Unt</source>
        <translation>Агр</translation>
    </message>
    <message>
        <source>Pnt</source>
        <translation>Тчк</translation>
    </message>
    <message>
        <source>Spc</source>
        <translation>Зад</translation>
    </message>
    <message>
        <source>Dgm</source>
        <translation>Схм</translation>
    </message>
    <message>
        <source>Rt</source>
        <translation>Мрш</translation>
    </message>
    <message>
        <source>The project&apos;s disk is full (%1)</source>
        <translation>Диск проекта заполнен (%1)</translation>
    </message>
    <message>
        <source>The project file %1 is on a read-only volume</source>
        <translation>Файл проекта %1 находится на томе только для чтения</translation>
    </message>
    <message>
        <source>The project file %1 cannot be written: permission denied</source>
        <translation>Файл проекта %1 нельзя записать: доступ запрещён</translation>
    </message>
    <message>
        <source>The project could not go back to its last save and was closed; it opens as it was last saved</source>
        <translation>Проект не удалось вернуть к последнему сохранению, и он закрыт; он откроется таким, каким был сохранён в последний раз</translation>
    </message>
    <message>
        <source>The project file %1 could not be written: %2</source>
        <translation>Не удалось записать файл проекта %1: %2</translation>
    </message>
    <message>
        <source>Another program wrote over the project file %1 while it was open</source>
        <translation>Файл проекта %1 был перезаписан другой программой, пока проект был открыт</translation>
    </message>
    <message>
        <source>The project file %1 was removed or replaced while open</source>
        <translation>Файл проекта %1 был удалён или заменён, пока проект был открыт</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; cannot be opened: permission to read it is denied</source>
        <translation>Файл проекта «%1» нельзя открыть: нет разрешения на его чтение</translation>
    </message>
    <message>
        <source>The tree does not show the object</source>
        <translation>Дерево не показывает этот объект</translation>
    </message>
    <message>
        <source>No project is open</source>
        <translation>Проект не открыт</translation>
    </message>
    <message>
        <source>A journal of an unfinished save was found beside the project &quot;%1&quot;, but this program cannot read it (it is of a later form, or damaged): it was not applied, and the file may still hold that save unfinished. The file was left as it is, and the journal was kept as &quot;%2&quot;.</source>
        <translation>Рядом с проектом «%1» найден журнал незавершённого сохранения, но эта программа не может его прочитать (он более поздней формы или повреждён): журнал не применён, и файл, возможно, всё ещё содержит это сохранение незавершённым. Файл оставлен как есть, а журнал сохранён как «%2».</translation>
    </message>
    <message>
        <source>A route visits only capture specifications of its own unit</source>
        <translation>Маршрут проходит только задания на измерение своего агрегата</translation>
    </message>
    <message>
        <source>A route holds at most %1 connections</source>
        <translation>Маршрут содержит не более %1 шагов</translation>
    </message>
    <message>
        <source>The tree does not show the connections in one block</source>
        <translation>Дерево не показывает шаги маршрута одним блоком</translation>
    </message>
    <message>
        <source>The stored %1 is no text</source>
        <translation>Сохранённое значение «%1» не является текстом</translation>
    </message>
    <message>
        <source>Not a stored date and time: %1</source>
        <translation>Не сохранённые дата и время: %1</translation>
    </message>
    <message>
        <source>date and time</source>
        <translation>дата и время</translation>
    </message>
    <message>
        <source>marker name</source>
        <translation>название маркера</translation>
    </message>
    <message>
        <source>marker description</source>
        <translation>описание маркера</translation>
    </message>
    <message>
        <source>Unknown marker kind</source>
        <translation>Неизвестный вид маркера</translation>
    </message>
    <message>
        <source>unknown failure</source>
        <translation>неизвестный сбой</translation>
    </message>
    <message>
        <source>An edit kept only as a whole cannot run inside another</source>
        <translation>Изменение, сохраняемое только целиком, не может выполняться внутри другого</translation>
    </message>
    <message>
        <source>The project file %1 could not be written, and the changes waiting for it fill the memory held for them</source>
        <translation>Не удалось записать файл проекта %1, а ожидающие записи изменения заняли всю отведённую им память</translation>
    </message>
    <message>
        <source>The project file %1 could not be written, and memory failed to hold the changes waiting for it: the changes since its medium failed cannot be kept, and the file holds its last save</source>
        <translation>Не удалось записать файл проекта %1, а памяти не хватило, чтобы удержать ожидающие записи изменения: изменения, сделанные с тех пор, как его носитель отказал, сохранить нельзя, а файл хранит своё последнее сохранение</translation>
    </message>
    <message>
        <source>The project file %1 could not be written, and memory failed to hold the changes waiting for it: the changes since its medium failed cannot be kept, and the file opens either as last saved or with the whole of a later save that failed</source>
        <translation>Не удалось записать файл проекта %1, а памяти не хватило, чтобы удержать ожидающие записи изменения: изменения, сделанные с тех пор, как его носитель отказал, сохранить нельзя, а файл откроется либо таким, каким был сохранён в последний раз, либо целиком с более поздним неудавшимся сохранением</translation>
    </message>
    <message>
        <source>The project could not go back to its last save and was closed; it opens either as it was last saved or with the whole of the edit whose save failed</source>
        <translation>Проект не удалось вернуть к последнему сохранению, и он закрыт; он откроется либо таким, каким был сохранён в последний раз, либо целиком с правкой, сохранение которой не удалось</translation>
    </message>
</context>
<context>
    <name>tervalis::ProjectFilterDialog</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
</context>
<context>
    <name>tervalis::ProjectTextEdit</name>
    <message>
        <source>At most %1 characters: Latin and Russian letters (no Ё), digits, the space and punctuation</source>
        <translation>Не более %1 символов: латинские и русские буквы (кроме Ё), цифры, пробел и знаки препинания</translation>
    </message>
</context>
<context>
    <name>tervalis::ProjectTreeWidget</name>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>Upload Routes to Device</source>
        <translation>Загрузить маршруты в прибор</translation>
    </message>
</context>
<context>
    <name>tervalis::PropertiesItem</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Δ</source>
        <translation>Δ</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Мин</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Макс</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>Modulation</source>
        <translation>Модуляция</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Мощность</translation>
    </message>
</context>
<context>
    <name>tervalis::ReportStructureSelectionModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Измерения</translation>
    </message>
    <message>
        <source>No project is open</source>
        <translation>Нет открытого проекта</translation>
    </message>
</context>
<context>
    <name>tervalis::ReportTypeGroupbox</name>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>Report Type</source>
        <translation>Тип отчёта</translation>
    </message>
</context>
<context>
    <name>tervalis::ReportsDialog</name>
    <message>
        <source>Open a project to write a report</source>
        <translation>Чтобы создать отчёт, откройте проект</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Отчёты</translation>
    </message>
    <message>
        <source>Generate Report</source>
        <translation>Создать отчёт</translation>
    </message>
    <message>
        <source>report</source>
        <translation>отчёт</translation>
    </message>
    <message>
        <source>No report kind is chosen</source>
        <translation>Тип отчёта не выбран</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>Report successfully created</source>
        <translation>Отчёт успешно создан</translation>
    </message>
    <message>
        <source>Report creation error</source>
        <translation>Ошибка создания отчёта</translation>
    </message>
    <message>
        <source>No report file is given</source>
        <translation>Файл отчёта не указан</translation>
    </message>
    <message>
        <source>The project has no database to report on</source>
        <translation>В проекте нет базы данных для отчёта</translation>
    </message>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>Папка %1 не существует</translation>
    </message>
    <message>
        <source>Writing the report...</source>
        <translation>Создание отчёта...</translation>
    </message>
</context>
<context>
    <name>tervalis::ReportsDock</name>
    <message>
        <source>Reports</source>
        <translation>Отчёты</translation>
    </message>
</context>
<context>
    <name>tervalis::RouteOrderModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
</context>
<context>
    <name>tervalis::RouteTabContent</name>
    <message>
        <source>Route</source>
        <translation>Маршрут</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Переместить вверх</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Переместить вниз</translation>
    </message>
</context>
<context>
    <name>tervalis::RoutesDock</name>
    <message>
        <source>Routes</source>
        <translation>Маршруты</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Edit route</source>
        <translation>Изменить маршрут</translation>
    </message>
    <message>
        <source>Delete route</source>
        <translation>Удалить маршрут</translation>
    </message>
    <message>
        <source>Create route</source>
        <translation>Создать маршрут</translation>
    </message>
    <message>
        <source>Route deletion</source>
        <translation>Удаление маршрута</translation>
    </message>
    <message>
        <source>Creation error</source>
        <translation>Ошибка создания</translation>
    </message>
    <message>
        <source>Deletion error</source>
        <translation>Ошибка удаления</translation>
    </message>
</context>
<context>
    <name>tervalis::SavedSetTabContent</name>
    <message>
        <source>Style</source>
        <translation>Стиль</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Set data not found</source>
        <translation>Данные набора не найдены</translation>
    </message>
    <message numerus="yes">
        <source>%n curve(s) of the set were left out: their data no longer exists.</source>
        <translation>
            <numerusform>%n кривая набора не показана: её данных больше нет.</numerusform>
            <numerusform>%n кривые набора не показаны: их данных больше нет.</numerusform>
            <numerusform>%n кривых набора не показаны: их данных больше нет.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) of the set were left out: they no longer exist.</source>
        <translation>
            <numerusform>%n измерение набора пропущено: его больше нет.</numerusform>
            <numerusform>%n измерения набора пропущены: их больше нет.</numerusform>
            <numerusform>%n измерений набора пропущены: их больше нет.</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Перетаскивание</translation>
    </message>
    <message>
        <source>The dropped data could not be read.</source>
        <translation>Не удалось прочитать перетащенные данные.</translation>
    </message>
    <message numerus="yes">
        <source>%n dropped measurement(s) no longer exist and were not added.</source>
        <translation>
            <numerusform>%n перетащенное измерение больше не существует и не добавлено.</numerusform>
            <numerusform>%n перетащенных измерения больше не существуют и не добавлены.</numerusform>
            <numerusform>%n перетащенных измерений больше не существуют и не добавлены.</numerusform>
        </translation>
    </message>
    <message>
        <source>Set data not found: it was deleted from the project.</source>
        <translation>Данные набора не найдены: они удалены из проекта.</translation>
    </message>
    <message>
        <source>No project is open: a comparison is saved as a set of the open project. Open a project, then compare its measurements: this tab closes when one is opened.</source>
        <translation>Проект не открыт: сравнение сохраняется как набор открытого проекта. Откройте проект, затем сравнивайте его измерения: эта вкладка закроется, когда проект будет открыт.</translation>
    </message>
    <message>
        <source>No project is open: a trend is saved as a set of the open project. Open a project, then follow its measurements: this tab closes when one is opened.</source>
        <translation>Проект не открыт: динамика сохраняется как набор открытого проекта. Откройте проект, затем следите за его измерениями: эта вкладка закроется, когда проект будет открыт.</translation>
    </message>
    <message>
        <source>No project is open: the dropped measurements cannot be added.</source>
        <translation>Проект не открыт: перетащенные измерения нельзя добавить.</translation>
    </message>
</context>
<context>
    <name>tervalis::ScalarDynamicObject</name>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
</context>
<context>
    <name>tervalis::ScalarValuesView</name>
    <message>
        <source>This measurement holds scalar values only: it has no waveform or spectrum. Its history is shown by its trend: &quot;Dynamic&quot; in the menu of its capture specification in the Database panel.</source>
        <translation>В этом измерении только скалярные значения: временного сигнала или спектра в нём нет. Как они менялись со временем, показывает «Динамика» в меню его задания на измерение на панели «База данных».</translation>
    </message>
    <message>
        <source>This measurement holds scalar values only: it has no waveform or spectrum. No trend is drawn of measurements of the type &quot;%1&quot;: the values of each are shown on its own page, opened from the Data panel.</source>
        <translation>В этом измерении только скалярные значения: временного сигнала или спектра в нём нет. Для измерений типа «%1» динамика не строится: значения каждого измерения показаны на его собственной странице, которая открывается с панели «Данные».</translation>
    </message>
    <message>
        <source>This measurement holds scalar values only: it has no waveform or spectrum. Its capture specification is of the type &quot;%1&quot;, and its menu in the Database panel offers no &quot;Dynamic&quot;. The history of its measurements is shown by a trend all the same: open a trend tab with View › Open New Dynamic Tab and drag the measurements from the Data panel onto the list at its left.</source>
        <translation>В этом измерении только скалярные значения: временного сигнала или спектра в нём нет. Его задание на измерение имеет тип «%1», и в меню задания на панели «База данных» нет пункта «Динамика». Динамику измерений этого задания всё же можно построить: откройте вкладку динамики (Вид › Открыть новую вкладку динамики) и перетащите измерения с панели «Данные» в список в левой части вкладки.</translation>
    </message>
</context>
<context>
    <name>tervalis::SelectedCursor</name>
    <message>
        <source>Cursor</source>
        <translation>Курсор</translation>
    </message>
</context>
<context>
    <name>tervalis::SelectedIndicator</name>
    <message>
        <source>Side Indicator</source>
        <translation>Боковой индикатор</translation>
    </message>
    <message>
        <source>Subharmonic Indicator</source>
        <translation>Субгармонический индикатор</translation>
    </message>
    <message>
        <source>Harmonic Indicator</source>
        <translation>Гармонический индикатор</translation>
    </message>
</context>
<context>
    <name>tervalis::SelectedMarker</name>
    <message>
        <source>Marker</source>
        <translation>Маркер</translation>
    </message>
</context>
<context>
    <name>tervalis::SetsDock</name>
    <message>
        <source>Sets</source>
        <translation>Наборы</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Opening error</source>
        <translation>Ошибка открытия</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Renaming error</source>
        <translation>Ошибка переименования</translation>
    </message>
    <message>
        <source>Sets deletion</source>
        <translation>Удаление наборов</translation>
    </message>
    <message>
        <source>Delete sets</source>
        <translation>Удалить наборы</translation>
    </message>
    <message>
        <source>Deletion error</source>
        <translation>Ошибка удаления</translation>
    </message>
</context>
<context>
    <name>tervalis::SetsTableModel</name>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Дата/время</translation>
    </message>
    <message>
        <source>C</source>
        <translation>С</translation>
    </message>
    <message>
        <source>D</source>
        <translation>Д</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>tervalis::SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>tervalis::SizeText</name>
    <message>
        <source>%1 B</source>
        <translation>%1 Б</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 кБ</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
</context>
<context>
    <name>tervalis::SourceGroupbox</name>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>To</source>
        <translation>По</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>База данных</translation>
    </message>
</context>
<context>
    <name>tervalis::SpecTabContent</name>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Data Capture Settings</source>
        <translation>Настройки сбора данных</translation>
    </message>
    <message>
        <source>Data Capture Type</source>
        <translation>Тип сбора данных</translation>
    </message>
    <message>
        <source>Range Type</source>
        <translation>Тип диапазона</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Единицы</translation>
    </message>
    <message>
        <source>Surface Type</source>
        <translation>Тип поверхности</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Averaging Type</source>
        <translation>Тип усреднения</translation>
    </message>
    <message>
        <source>Number of Averages</source>
        <translation>Число усреднений</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Reliable data range</source>
        <translation>Диапазон достоверных данных</translation>
    </message>
    <message>
        <source>Lower Limit</source>
        <translation>Нижняя граница</translation>
    </message>
    <message>
        <source>Upper Limit</source>
        <translation>Верхняя граница</translation>
    </message>
    <message>
        <source>Alert Parameters</source>
        <translation>Параметры аварийной сигнализации</translation>
    </message>
    <message>
        <source>Alert Type</source>
        <translation>Тип аварийной сигнализации</translation>
    </message>
    <message>
        <source>Alert Levels</source>
        <translation>Аварийные уровни</translation>
    </message>
    <message>
        <source>Capture specification locked</source>
        <translation>Спецификация измерения заблокирована</translation>
    </message>
    <message>
        <source>The capture specification is locked: its capture settings were not changed.</source>
        <translation>Спецификация измерения заблокирована: её настройки сбора данных не изменены.</translation>
    </message>
</context>
<context>
    <name>tervalis::SpectrumDataObject</name>
    <message>
        <source>m/s²</source>
        <translation>м/с²</translation>
    </message>
    <message>
        <source>mm/s</source>
        <translation>мм/с</translation>
    </message>
    <message>
        <source>µm</source>
        <translation>мкм</translation>
    </message>
    <message>
        <source>Harm</source>
        <translation>Гарм</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Частота</translation>
    </message>
    <message>
        <source>Modulation</source>
        <translation>Модуляция</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>tervalis::StructureTreeModel</name>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
</context>
<context>
    <name>tervalis::SystemText</name>
    <message>
        <source>C.UTF-8</source>
        <extracomment>The C library locale of the system&apos;s messages, as newlocale takes it (ru_RU.UTF-8).</extracomment>
        <translation>ru_RU.UTF-8</translation>
    </message>
</context>
<context>
    <name>tervalis::UnitTabContent</name>
    <message>
        <source>Stationary Time (Hours)</source>
        <translation>Время стационарности (ч)</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Точки</translation>
    </message>
</context>
<context>
    <name>tervalis::WaveFormDataObject</name>
    <message>
        <source>Acceleration</source>
        <translation>Ускорение</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Displacement</source>
        <translation>Перемещение</translation>
    </message>
    <message>
        <source>m/s²</source>
        <translation>м/с²</translation>
    </message>
    <message>
        <source>mm/s</source>
        <translation>мм/с</translation>
    </message>
    <message>
        <source>µm</source>
        <translation>мкм</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
</context>
<context>
    <name>tervalis::WholeSpinBox</name>
    <message>
        <source>Type a whole number from %1 to %2</source>
        <translation>Введите целое число от %1 до %2</translation>
    </message>
</context>
<context>
    <name>tervalis::WorkProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>tervalis::json</name>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>list</source>
        <translation>список</translation>
    </message>
    <message>
        <source>mapping</source>
        <translation>словарь</translation>
    </message>
    <message>
        <source>Expected a JSON %1, found a JSON %2.</source>
        <translation>Ожидалось значение JSON типа «%1», а найдено значение типа «%2».</translation>
    </message>
    <message>
        <source>unexpected text after the document</source>
        <translation>лишний текст после документа</translation>
    </message>
    <message>
        <source>a value is expected</source>
        <translation>ожидается значение</translation>
    </message>
    <message>
        <source>lists and mappings are nested too deeply</source>
        <translation>слишком глубокая вложенность списков и словарей</translation>
    </message>
    <message>
        <source>&apos;,&apos; or &apos;]&apos; is expected</source>
        <translation>ожидается «,» или «]»</translation>
    </message>
    <message>
        <source>a member name in double quotes is expected</source>
        <translation>ожидается имя элемента в двойных кавычках</translation>
    </message>
    <message>
        <source>&apos;:&apos; is expected</source>
        <translation>ожидается «:»</translation>
    </message>
    <message>
        <source>&apos;,&apos; or &apos;}&apos; is expected</source>
        <translation>ожидается «,» или «}»</translation>
    </message>
    <message>
        <source>the text is not closed</source>
        <translation>строка не закрыта</translation>
    </message>
    <message>
        <source>a control character in a text</source>
        <translation>управляющий символ в строке</translation>
    </message>
    <message>
        <source>an invalid \u escape</source>
        <translation>неверная последовательность \u</translation>
    </message>
    <message>
        <source>an invalid escape</source>
        <translation>неверная экранирующая последовательность</translation>
    </message>
    <message>
        <source>an integer beyond 64 bits</source>
        <translation>целое число не помещается в 64 бита</translation>
    </message>
    <message>
        <source>Invalid JSON at position %1: %2.</source>
        <translation>Неверный JSON в позиции %1: %2.</translation>
    </message>
    <message>
        <source>The JSON mapping has no member &quot;%1&quot;.</source>
        <translation>В словаре JSON нет элемента «%1».</translation>
    </message>
    <message>
        <source>the bytes are not UTF-8</source>
        <translation>данные не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>a list is expected</source>
        <translation>ожидается список</translation>
    </message>
    <message>
        <source>a mapping is expected</source>
        <translation>ожидается словарь</translation>
    </message>
</context>
<context>
    <name>tervalis::pellix::CollectorFiles</name>
    <message>
        <source>%1 on the collector cannot be replaced: %2</source>
        <translation>Файл %1 на приборе не удаётся заменить: %2</translation>
    </message>
    <message>
        <source>The collector&apos;s folder %1 cannot be synced: %2</source>
        <translation>Папку прибора %1 не удаётся сбросить на носитель: %2</translation>
    </message>
    <message>
        <source>The collector was removed during the upload (%1)</source>
        <translation>Прибор был отключён во время загрузки (%1)</translation>
    </message>
    <message>
        <source>%1 cannot be written to the collector: %2</source>
        <translation>Файл %1 не удаётся записать в прибор: %2</translation>
    </message>
    <message>
        <source>The collector&apos;s volume %1 is read-only</source>
        <translation>Том прибора %1 доступен только для чтения</translation>
    </message>
    <message>
        <source>Not enough free space on %1: %2 needed, %3 free</source>
        <translation>Недостаточно свободного места на %1: нужно %2, свободно %3</translation>
    </message>
    <message>
        <source>the file opened is not the one in the collector&apos;s folder</source>
        <translation>открыт не тот файл, что лежит в папке прибора</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 не удаётся удалить: %2</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be finished (%2): it was undone: the files it had replaced are as they were before it</source>
        <translation>Прерванную загрузку на %1 не удалось завершить (%2): она отменена, заменённые ею файлы такие же, как до неё</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be finished (%2): it was undone: the files it had replaced are as they were before it but for what the collector wrote since into %3, which is kept as it wrote it</source>
        <translation>Прерванную загрузку на %1 не удалось завершить (%2): она отменена, заменённые ею файлы такие же, как до неё, кроме того, что прибор с тех пор записал в %3: это сохранено в том виде, в каком он это записал</translation>
    </message>
    <message>
        <source>the staged %1 does not match the upload list</source>
        <translation>подготовленный файл %1 не совпадает со списком загрузки</translation>
    </message>
    <message>
        <source>the staged %1 is missing</source>
        <translation>подготовленного файла %1 нет</translation>
    </message>
    <message>
        <source>the copy of %1 kept beside it is missing or does not match the upload list</source>
        <translation>сохранённая рядом копия файла %1 отсутствует или не совпадает со списком загрузки</translation>
    </message>
    <message>
        <source>Files left on %1 by a failed upload are removed</source>
        <translation>Файлы, оставленные на %1 неудавшейся загрузкой, удалены</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>Не удаётся открыть %1: %2</translation>
    </message>
    <message>
        <source>%1 holds the files of an upload that stopped: read the collector again, which finishes or undoes that upload, before writing to it</source>
        <translation>В %1 остались файлы прерванной загрузки: прочитайте прибор снова, это завершит или отменит ту загрузку, прежде чем записывать в него</translation>
    </message>
    <message>
        <source>The copy of %1 cannot be kept on the collector: %2</source>
        <translation>Копию файла %1 не удаётся сохранить в приборе: %2</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be finished now, and is left for the next reading of the collector: %2 cannot be put in place: %3</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось завершить, она оставлена до следующего чтения прибора: %2 не удаётся поставить на место: %3</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be finished now, and is left for the next reading of the collector: its folder cannot be synced: %2</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось завершить, она оставлена до следующего чтения прибора: её папку не удаётся сбросить на носитель: %2</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be undone now, and is left for the next reading of the collector: %2 cannot be put back: %3</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось отменить, она оставлена до следующего чтения прибора: %2 не удаётся вернуть: %3</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be undone now, and is left for the next reading of the collector: its folder cannot be synced: %2</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось отменить, она оставлена до следующего чтения прибора: её папку не удаётся сбросить на носитель: %2</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: %2</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось довести до конца, она оставлена до следующего чтения прибора: %2</translation>
    </message>
    <message>
        <source>The upload to %1 had completed, but %2 it left there cannot be removed: %3</source>
        <translation>Загрузка на %1 была завершена, но оставленный ею файл %2 не удаётся удалить: %3</translation>
    </message>
    <message>
        <source>Files left on %1 by an upload that had completed are removed</source>
        <translation>Файлы, оставленные на %1 завершённой загрузкой, удалены</translation>
    </message>
    <message>
        <source>The upload stopped on %1 was finished, though its list of files is damaged: its files had all been put in place</source>
        <translation>Прерванная загрузка на %1 завершена, хотя список её файлов повреждён: все её файлы уже были поставлены на место</translation>
    </message>
    <message>
        <source>The upload stopped on %1 was finished, though its list of files is damaged: %2 put in place now</source>
        <translation>Прерванная загрузка на %1 завершена, хотя список её файлов повреждён: сейчас поставлены на место %2</translation>
    </message>
    <message>
        <source>%1 was missing and is put back from the copy kept beside it</source>
        <translation>файл %1 отсутствовал и восстановлен из копии, сохранённой рядом с ним</translation>
    </message>
    <message>
        <source>what it wrote is locked in the project only by uploading its database again</source>
        <translation>записанное ею будет заблокировано в проекте только при повторной загрузке её базы данных</translation>
    </message>
    <message>
        <source>%1 cannot be set aside: every name it could take is taken</source>
        <translation>%1 не удаётся отложить: все имена, которые он мог бы получить, заняты</translation>
    </message>
    <message>
        <source>%1 cannot be set aside: %2</source>
        <translation>%1 не удаётся отложить: %2</translation>
    </message>
    <message>
        <source>Files left on %1 by a failed upload are removed: its list of files is damaged, and none of the files it was replacing had been put in place</source>
        <translation>Файлы, оставленные на %1 неудавшейся загрузкой, удалены: список её файлов повреждён, и ни один из заменявшихся ею файлов не был поставлен на место</translation>
    </message>
    <message>
        <source>the staged %1 cannot be checked</source>
        <translation>подготовленный файл %1 не удаётся проверить</translation>
    </message>
    <message>
        <source>%1 had been put in place and cannot be checked</source>
        <translation>%1 уже был поставлен на место, и его не удаётся проверить</translation>
    </message>
    <message>
        <source>%1 lost its data after it was put in place</source>
        <translation>%1 потерял данные после того, как был поставлен на место</translation>
    </message>
    <message>
        <source>%1 does not read as whole records</source>
        <translation>%1 не читается целыми записями</translation>
    </message>
    <message>
        <source>The upload list on %1 is damaged and names no file whole: it cannot be acted upon and is set aside as %2</source>
        <translation>Список загрузки на %1 повреждён и не называет целиком ни одного файла: по нему ничего нельзя сделать, и он отложен как %2</translation>
    </message>
    <message>
        <source>The upload list on %1 names %2, but none of the staged files and copies there is as it lists them: it cannot be acted upon and is set aside as %3</source>
        <translation>Список загрузки на %1 называет %2, но ни один подготовленный файл и ни одна копия там не совпадают с ним: по нему ничего нельзя сделать, и он отложен как %3</translation>
    </message>
    <message>
        <source>The upload list on %1 is damaged; it names %2, but none of the staged files and copies there is as it lists them: it cannot be acted upon and is set aside as %3</source>
        <translation>Список загрузки на %1 повреждён; он называет %2, но ни один подготовленный файл и ни одна копия там не совпадают с ним: по нему ничего нельзя сделать, и он отложен как %3</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be finished (%2), its list of files being damaged: it was undone: the files it had replaced are as they were before it</source>
        <translation>Прерванную загрузку на %1 (список её файлов повреждён) не удалось завершить (%2): она отменена, заменённые ею файлы такие же, как до неё</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be finished (%2), its list of files being damaged: it was undone: the files it had replaced are as they were before it but for what the collector wrote since into %3, which is kept as it wrote it</source>
        <translation>Прерванную загрузку на %1 (список её файлов повреждён) не удалось завершить (%2): она отменена, заменённые ею файлы такие же, как до неё, кроме того, что прибор с тех пор записал в %3: это сохранено в том виде, в каком он это записал</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished (%2) nor undone (%3) without its list of files: its files and the copies kept beside them are left as they are</source>
        <translation>Прерванную загрузку на %1 без списка её файлов нельзя ни завершить (%2), ни отменить (%3): её файлы и копии, сохранённые рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished (%2) nor undone (%3): its files and the copies kept beside them are left as they are</source>
        <translation>Прерванную загрузку на %1 нельзя ни завершить (%2), ни отменить (%3): её файлы и копии, сохранённые рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished (%2) nor undone (%3), its list of files being damaged: its files and the copies kept beside them are left as they are</source>
        <translation>Прерванную загрузку на %1 (список её файлов повреждён) нельзя ни завершить (%2), ни отменить (%3): её файлы и копии, сохранённые рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>%1 had lost its data and is put back from the copy kept beside it</source>
        <translation>файл %1 потерял данные и восстановлен из копии, сохранённой рядом с ним</translation>
    </message>
    <message>
        <source>its copy %1 is kept: the file beside it does not read as whole records</source>
        <translation>его копия %1 сохранена: файл рядом с ней не читается целыми записями</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: %2 cannot be put back from its copy: %3</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось довести до конца, она оставлена до следующего чтения прибора: %2 не удаётся восстановить из его копии: %3</translation>
    </message>
    <message>
        <source>%1 does not match what the upload read</source>
        <translation>%1 не совпадает с тем, что прочитала загрузка</translation>
    </message>
    <message>
        <source>%1 does not match what the upload put in place</source>
        <translation>%1 не совпадает с тем, что загрузка поставила на место</translation>
    </message>
    <message>
        <source>the collector wrote into %1 since the upload read it</source>
        <translation>прибор записал в %1 после того, как загрузка его прочитала</translation>
    </message>
    <message>
        <source>the collector wrote into %1 since it was put in place</source>
        <translation>прибор записал в %1 после того, как загрузка поставила его на место</translation>
    </message>
    <message>
        <source>The upload list on %1 names %2, but nothing else of an upload is there and none of the files it names is as it lists them: it cannot be acted upon and is set aside as %3</source>
        <translation>Список загрузки на %1 называет %2, но ничего другого от загрузки там нет, и ни один из названных им файлов не совпадает с ним: по нему ничего нельзя сделать, и он отложен как %3</translation>
    </message>
    <message>
        <source>The upload list on %1 is damaged; it names %2, but nothing else of an upload is there and none of the files it names is as it lists them: it cannot be acted upon and is set aside as %3</source>
        <translation>Список загрузки на %1 повреждён; он называет %2, но ничего другого от загрузки там нет, и ни один из названных им файлов не совпадает с ним: по нему ничего нельзя сделать, и он отложен как %3</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished nor undone: %2 lost its data, and neither its new contents nor a copy of it as it was are left: no reading can bring it back</source>
        <translation>Прерванную загрузку на %1 нельзя ни завершить, ни отменить: %2 потерял данные, и не осталось ни его нового содержимого, ни копии прежнего: никакое чтение не вернёт их</translation>
    </message>
    <message>
        <source>Download the collector&apos;s measurements into the project first, in case it measured since, then upload the database %1 again before using the collector: that upload writes a whole set</source>
        <translation>Сначала выгрузите измерения прибора в проект, на случай если он с тех пор измерял, затем снова загрузите в прибор базу данных %1, прежде чем пользоваться им: эта загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Download the collector&apos;s measurements into the project first, in case it measured since, then upload its database again before using the collector: that upload writes a whole set</source>
        <translation>Сначала выгрузите измерения прибора в проект, на случай если он с тех пор измерял, затем снова загрузите в прибор её базу данных, прежде чем пользоваться им: эта загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Upload the database %1 again before using the collector: that upload writes a whole set</source>
        <translation>Снова загрузите в прибор базу данных %1, прежде чем пользоваться им: эта загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Upload its database again before using the collector: that upload writes a whole set</source>
        <translation>Снова загрузите в прибор её базу данных, прежде чем пользоваться им: эта загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>%1 holds the collector&apos;s own settings (its model and the version of its software), which no upload writes: put it back from a copy saved from this collector, or have the collector&apos;s own software write it again, then read the collector here again; until then it can be neither read nor written here</source>
        <translation>В %1 хранятся собственные настройки прибора (его модель и версия его программы), которые не записывает ни одна загрузка: верните этот файл из копии, сохранённой с этого прибора, или дайте собственной программе прибора записать его заново, затем снова прочитайте прибор здесь; до тех пор его нельзя здесь ни прочитать, ни записать</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: %2 does not hold what the reading put in its place</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось довести до конца, она оставлена до следующего чтения прибора: в %2 нет того, что чтение поставило на его место</translation>
    </message>
    <message>
        <source>%1 cannot be checked against what the upload read: neither its copy nor its line is left</source>
        <translation>%1 нельзя сверить с тем, что прочитала загрузка: не осталось ни его копии, ни его строки в списке</translation>
    </message>
    <message>
        <source>%1 would hold neither its new contents nor old ones that its copy or its line bears out</source>
        <translation>в %1 не было бы ни его нового содержимого, ни прежнего, подтверждённого его копией или строкой списка</translation>
    </message>
    <message>
        <source>the files it replaced had been left part new by an upload stopped before it</source>
        <translation>файлы, которые она заменяла, оставила частично новыми прерванная до неё загрузка</translation>
    </message>
    <message>
        <source>Marks left on %1 beside files an upload made are removed: nothing else of an upload is there</source>
        <translation>Метки, оставленные на %1 рядом с файлами, созданными загрузкой, удалены: ничего другого от загрузки там нет</translation>
    </message>
    <message>
        <source>Files an upload left on %1 are removed: nothing else of an upload is there</source>
        <translation>Файлы, оставленные загрузкой на %1, удалены: ничего другого от загрузки там нет</translation>
    </message>
    <message>
        <source>neither its new contents nor old ones that a copy or the list bears out are in %1</source>
        <translation>в %1 нет ни её нового содержимого, ни прежнего, подтверждённого копией или списком</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished nor undone: neither its new contents nor old ones that a copy or the list bears out are in %2; its files and the copies kept beside them are left as they are</source>
        <translation>Прерванную загрузку на %1 нельзя ни завершить, ни отменить: в %2 нет ни её нового содержимого, ни прежнего, подтверждённого копией или списком; её файлы и копии, сохранённые рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: what the reading does cannot be written to it first: %2</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось довести до конца, она оставлена до следующего чтения прибора: то, что делает чтение, не удаётся прежде записать в прибор: %2</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: its folder cannot be synced: %2</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось довести до конца, она оставлена до следующего чтения прибора: её папку не удаётся сбросить на носитель: %2</translation>
    </message>
    <message>
        <source>What a reading of %1 stopped while it ended what an upload left there was doing cannot be read (%2 is damaged): its files and what the upload left beside them are left as they are</source>
        <translation>Не удаётся прочитать, что делало чтение %1, прерванное, пока оно доводило до конца оставленное там загрузкой (%2 повреждён): её файлы и то, что загрузка оставила рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>but %1 cannot be checked: its line of the list is lost, and nothing else of it is left</source>
        <translation>но %1 не удаётся проверить: его строка списка потеряна, и ничего другого от него не осталось</translation>
    </message>
    <message>
        <source>but %1 cannot be checked: their lines of the list are lost, and nothing else of them is left</source>
        <translation>но %1 не удаётся проверить: их строки списка потеряны, и ничего другого от них не осталось</translation>
    </message>
    <message>
        <source>What %1 held of the other databases made in a project that the collector holds is gone too</source>
        <translation>То, что %1 хранил из других баз данных прибора, созданных в проектах, тоже потеряно</translation>
    </message>
    <message>
        <source>What %1 held of the databases made in a project that the collector holds is gone too</source>
        <translation>То, что %1 хранил из баз данных прибора, созданных в проектах, тоже потеряно</translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n record(s) of zero bytes only: their data are lost</source>
        <translation>
            <numerusform>В %1 %n запись только из нулевых байтов: её данные потеряны</numerusform>
            <numerusform>В %1 %n записи только из нулевых байтов: их данные потеряны</numerusform>
            <numerusform>В %1 %n записей только из нулевых байтов: их данные потеряны</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds zero bytes only: its data are lost</source>
        <translation>%1 содержит только нулевые байты: его данные потеряны</translation>
    </message>
    <message>
        <source>The files are in place on the collector, but %1 left on %2 cannot be removed: %3; reading the collector again removes it</source>
        <translation>Файлы на месте в приборе, но оставленный на %2 файл %1 не удаётся удалить: %3; повторное чтение прибора удалит его</translation>
    </message>
    <message>
        <source>Download the collector&apos;s measurements into the project first, in case it measured since, then upload the database with the id %1 again from the project that made it before using the collector: that upload writes a whole set</source>
        <translation>Сначала перенесите измерения прибора в проект, на случай если он с тех пор измерял, затем, прежде чем пользоваться прибором, снова загрузите в него базу данных с идентификатором %1 из создавшего её проекта: эта загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Download the collector&apos;s measurements into the project first, in case it measured since, then upload again each database whose records %1 held before using the collector: each upload writes a whole set</source>
        <translation>Сначала перенесите измерения прибора в проект, на случай если он с тех пор измерял, затем, прежде чем пользоваться прибором, снова загрузите в него каждую базу данных, записи которой хранил %1: каждая загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Upload the database with the id %1 again from the project that made it before using the collector: that upload writes a whole set</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в него базу данных с идентификатором %1 из создавшего её проекта: эта загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Upload again each database whose records %1 held before using the collector: each upload writes a whole set</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в него каждую базу данных, записи которой хранил %1: каждая загрузка запишет целый набор файлов</translation>
    </message>
    <message>
        <source>Before using the collector, upload to it again the databases it is to hold</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в прибор базы данных, которые он должен хранить</translation>
    </message>
    <message>
        <source>Before using the collector, upload %1 to it again</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в прибор %1</translation>
    </message>
    <message>
        <source>Before using the collector, upload the database with the id %1 to it again from the project that made it</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в прибор базу данных с идентификатором %1 из создавшего её проекта</translation>
    </message>
    <message>
        <source>Before using the collector, upload the databases with the ids %1 to it again from the projects that made them</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в прибор базы данных с идентификаторами %1 из создавших их проектов</translation>
    </message>
    <message>
        <source>Before using the collector, upload %1 to it again, and the database with the id %2 from the project that made it</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в прибор %1, а базу данных с идентификатором %2 — из создавшего её проекта</translation>
    </message>
    <message>
        <source>Before using the collector, upload %1 to it again, and the databases with the ids %2 from the projects that made them</source>
        <translation>Прежде чем пользоваться прибором, снова загрузите в прибор %1, а базы данных с идентификаторами %2 — из создавших их проектов</translation>
    </message>
    <message>
        <source>The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: what the reading does cannot be written to it first: %2. It needs %3 free on the collector, and %4 is free: free room on the collector (remove files it does not need), then read it again</source>
        <translation>Прерванную загрузку на %1 сейчас не удалось довести до конца, она оставлена до следующего чтения прибора: то, что делает чтение, не удаётся прежде записать в прибор: %2. Для этого на приборе нужно %3 свободного места, а свободно %4: освободите место на приборе (удалите ненужные на нём файлы), затем прочитайте его снова</translation>
    </message>
    <message>
        <source>upload to it again as well the databases it is to hold</source>
        <translation>загрузите в прибор снова и базы данных, которые он должен хранить</translation>
    </message>
    <message>
        <source>upload %1 to it again as well</source>
        <translation>загрузите в прибор снова и %1</translation>
    </message>
    <message>
        <source>upload the database with the id %1 to it again as well, from the project that made it</source>
        <translation>загрузите в прибор снова и базу данных с идентификатором %1 из создавшего её проекта</translation>
    </message>
    <message>
        <source>upload the databases with the ids %1 to it again as well, from the projects that made them</source>
        <translation>загрузите в прибор снова и базы данных с идентификаторами %1 из создавших их проектов</translation>
    </message>
    <message>
        <source>upload %1 to it again as well, and the database with the id %2 from the project that made it</source>
        <translation>загрузите в прибор снова и %1, а базу данных с идентификатором %2 — из создавшего её проекта</translation>
    </message>
    <message>
        <source>upload %1 to it again as well, and the databases with the ids %2 from the projects that made them</source>
        <translation>загрузите в прибор снова и %1, а базы данных с идентификаторами %2 — из создавших их проектов</translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n record(s) of zero bytes only: their data are lost, and no measurement is taken from them</source>
        <translation>
            <numerusform>В %1 %n запись только из нулевых байтов: её данные потеряны, и измерение из неё не выгружается</numerusform>
            <numerusform>В %1 %n записи только из нулевых байтов: их данные потеряны, и измерения из них не выгружаются</numerusform>
            <numerusform>В %1 %n записей только из нулевых байтов: их данные потеряны, и измерения из них не выгружаются</numerusform>
        </translation>
    </message>
    <message>
        <source>What the collector wrote since into %1 is kept as it wrote it</source>
        <translation>То, что прибор с тех пор записал в %1, сохранено в том виде, в каком он это записал</translation>
    </message>
    <message>
        <source>The collector&apos;s folder cannot be synced: %1; the reading&apos;s plan %2 stays on it, and reading the collector again ends it</source>
        <translation>Папку прибора не удаётся синхронизировать: %1; план чтения %2 остаётся в приборе, и повторное чтение прибора доведёт его до конца</translation>
    </message>
    <message>
        <source>The reading&apos;s plan %1 cannot be removed from the collector: %2; reading the collector again removes it</source>
        <translation>План чтения %1 не удаётся удалить из прибора: %2; повторное чтение прибора удалит его</translation>
    </message>
    <message>
        <source>The plan %1 that an earlier reading left on the collector is removed</source>
        <translation>План %1, оставленный в приборе прежним чтением, удалён</translation>
    </message>
    <message>
        <source>Marks left on %1 beside files an upload made, and %2, are removed: nothing else of an upload is there</source>
        <translation>Метки, оставленные на %1 рядом с файлами, созданными загрузкой, а также %2, удалены: ничего другого от загрузки там нет</translation>
    </message>
    <message>
        <source>The upload to %1 had put its file in place: its list of files, left on the collector, is removed</source>
        <translation>Загрузка на %1 поставила на место свой файл: список её файлов, оставшийся на приборе, удалён</translation>
    </message>
    <message numerus="yes">
        <source>The upload to %1 had put its %n files in place: its list of files, left on the collector, is removed</source>
        <translation>
            <numerusform>Загрузка на %1 поставила на место свой %n файл: список её файлов, оставшийся на приборе, удалён</numerusform>
            <numerusform>Загрузка на %1 поставила на место свои %n файла: список её файлов, оставшийся на приборе, удалён</numerusform>
            <numerusform>Загрузка на %1 поставила на место свои %n файлов: список её файлов, оставшийся на приборе, удалён</numerusform>
        </translation>
    </message>
    <message>
        <source>The upload stopped on %1 was finished: its file is in place</source>
        <translation>Прерванная загрузка на %1 завершена: её файл на месте</translation>
    </message>
    <message numerus="yes">
        <source>The upload stopped on %1 was finished: its %n files are in place</source>
        <translation>
            <numerusform>Прерванная загрузка на %1 завершена: %n файл на месте</numerusform>
            <numerusform>Прерванная загрузка на %1 завершена: %n файла на месте</numerusform>
            <numerusform>Прерванная загрузка на %1 завершена: %n файлов на месте</numerusform>
        </translation>
    </message>
    <message>
        <source>The plan %1 that an earlier reading left on the collector is removed, and so is %2, left beside it</source>
        <translation>План %1, оставленный в приборе прежним чтением, удалён, а с ним и %2, оставленный рядом</translation>
    </message>
    <message>
        <source>%1 is neither as the reading found it nor as it leaves it</source>
        <translation>%1 не такой, каким его нашло чтение, и не такой, каким оно его оставляет</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 отсутствует</translation>
    </message>
    <message>
        <source>%1 is there, though the reading leaves no such file</source>
        <translation>%1 есть, хотя чтение такого файла не оставляет</translation>
    </message>
    <message>
        <source>%1 is not a file the collector writes, and it changed</source>
        <translation>%1 — не тот файл, который записывает прибор, а он изменился</translation>
    </message>
    <message>
        <source>%1 holds zero bytes only</source>
        <translation>%1 содержит только нулевые байты</translation>
    </message>
    <message>
        <source>%1 does not begin with what the reading left in it, to which the collector only appends records</source>
        <translation>%1 не начинается с того, что в нём оставило чтение, а прибор к нему только дописывает записи</translation>
    </message>
    <message>
        <source>%1 holds other records than the reading left in it: of another database or collector, or in other places</source>
        <translation>%1 содержит не те записи, что оставило в нём чтение: другой базы данных или другого прибора либо на других местах</translation>
    </message>
    <message>
        <source>%1 changed in fields the collector does not write</source>
        <translation>в %1 изменились поля, которые прибор не записывает</translation>
    </message>
    <message>
        <source>%1 changed in fields the collector does not write, or the upload list&apos;s line of what the collector keeps of it is damaged: nothing else left tells which</source>
        <translation>%1 изменён в полях, которые прибор не записывает, или повреждена строка списка загрузки о том, что прибор в нём сохраняет: ничто другое из оставшегося не показывает, что из этого верно</translation>
    </message>
    <message>
        <source>%1 is as it was before the upload</source>
        <translation>%1 такой, каким был до загрузки</translation>
    </message>
    <message>
        <source>%1 is back as the reading found it, though the reading had put other contents in its place</source>
        <translation>%1 снова такой, каким его нашло чтение, хотя чтение уже поставило на его место другое содержимое</translation>
    </message>
    <message>
        <source>%1 holds the upload&apos;s new contents, which the reading does not leave in it</source>
        <translation>%1 содержит новое содержимое загрузки, которое чтение в нём не оставляет</translation>
    </message>
    <message>
        <source>The plan %2 that a reading left on %1 is not of what the stopped upload left there: it does not name %3, which the stop left beside the files: the plan, the files and what the upload left beside them are left as they are</source>
        <translation>План %2, оставленный чтением на %1, не относится к тому, что там оставила прерванная загрузка: в нём не назван %3, оставленный прерыванием рядом с файлами: план, файлы и то, что загрузка оставила рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>its steps do not lead from the files as they are to the end %1 planned</source>
        <translation>его шаги не ведут от файлов в их нынешнем виде к концу, задуманному в %1</translation>
    </message>
    <message>
        <source>A reading of %1 stopped while it ended what an upload left there, and its files changed since as neither that reading nor the collector changes them: %2. Its files and what the upload left beside them are left as they are</source>
        <translation>Чтение %1 было прервано, пока оно доводило до конца оставленное там загрузкой, и с тех пор её файлы изменились так, как их не меняет ни это чтение, ни прибор: %2. Её файлы и то, что загрузка оставила рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>Files an upload left on %1 are removed; beside the files is still the list of an upload set aside as %2, which cannot be acted upon and goes with the next upload</source>
        <translation>Файлы, оставленные загрузкой на %1, удалены; рядом с файлами ещё лежит список загрузки, отложенный как %2: по нему нельзя действовать, и он удаляется следующей загрузкой</translation>
    </message>
    <message numerus="yes">
        <source>%n measurements that the collector wrote since into %1 stand under a unit, point or capture specification that it does not hold: they are kept as it wrote them, and no download takes them</source>
        <translation>
            <numerusform>%n измерение, которое прибор с тех пор записал в %1, относится к агрегату, точке или заданию на измерение, которых на приборе нет: оно сохранено в том виде, в каком прибор его записал, но выгрузка его не возьмёт</numerusform>
            <numerusform>%n измерения, которые прибор с тех пор записал в %1, относятся к агрегату, точке или заданию на измерение, которых на приборе нет: они сохранены в том виде, в каком прибор их записал, но выгрузка их не возьмёт</numerusform>
            <numerusform>%n измерений, которые прибор с тех пор записал в %1, относятся к агрегату, точке или заданию на измерение, которых на приборе нет: они сохранены в том виде, в каком прибор их записал, но выгрузка их не возьмёт</numerusform>
        </translation>
    </message>
    <message>
        <source>The plan %2 that a reading left on %1 is not of what the stopped upload left there: %3 is neither as that reading found it nor as it leaves it, and only an upload or a reading writes it: the plan, the files and what the upload left beside them are left as they are</source>
        <translation>План %2, оставленный чтением на %1, не относится к тому, что там оставила прерванная загрузка: %3 не такой, каким его нашло то чтение, и не такой, каким оно его оставляет, а записывают его только загрузка и чтение: план, файлы и то, что загрузка оставила рядом с ними, оставлены как есть</translation>
    </message>
    <message>
        <source>The plan %2 that a reading left on %1 is not of this folder: none of the record files it names (%3) holds what that reading found or leaves in it, what its upload read or put in place, or what the collector could have made of them: the plan and the files are left as they are</source>
        <translation>План %2, оставленный чтением на %1, относится не к этой папке: ни в одном из названных в нём файлов записей (%3) нет ни того, что то чтение в нём нашло или оставляет, ни того, что его загрузка прочитала или записала, ни того, что мог бы из этого сделать прибор: план и файлы оставлены как есть</translation>
    </message>
    <message>
        <source>the count of records in %1 is %2 where the reading left %3: the collector removes none</source>
        <translation>число записей в %1 — %2, а чтение оставило %3: прибор записей не удаляет</translation>
    </message>
    <message>
        <source>the count of records in %1 is %2 where the upload put %3 in place: the collector removes none</source>
        <translation>число записей в %1 — %2, а загрузка записала %3: прибор записей не удаляет</translation>
    </message>
    <message>
        <source>the count of records in %1 is %2 where the upload read %3: the collector removes none</source>
        <translation>число записей в %1 — %2, а загрузка прочитала %3: прибор записей не удаляет</translation>
    </message>
    <message>
        <source>%1 does not begin with what the upload put in its place, to which the collector only appends records</source>
        <translation>%1 не начинается с того, что на его место записала загрузка, а прибор к нему только дописывает записи</translation>
    </message>
    <message>
        <source>%1 does not begin with what the upload read, to which the collector only appends records</source>
        <translation>%1 не начинается с того, что прочитала загрузка, а прибор к нему только дописывает записи</translation>
    </message>
    <message>
        <source>%1 holds other records than the upload put in its place: of another database or collector, or in other places</source>
        <translation>%1 содержит не те записи, что записала на его место загрузка: другой базы данных или другого прибора либо на других местах</translation>
    </message>
    <message>
        <source>%1 holds other records than the upload read: of another database or collector, or in other places</source>
        <translation>%1 содержит не те записи, что прочитала загрузка: другой базы данных или другого прибора либо на других местах</translation>
    </message>
    <message>
        <source>%1 holds records after those the reading left in it that the collector does not add: it adds only records of the databases made on it and holders of free measurements</source>
        <translation>в %1 после записей, оставленных в нём чтением, есть такие, которых прибор не добавляет: он добавляет только записи созданных на нём баз данных и владельцев свободных измерений</translation>
    </message>
    <message>
        <source>%1 holds records after those the upload put in its place that the collector does not add: it adds only records of the databases made on it and holders of free measurements</source>
        <translation>в %1 после записей, которые записала на его место загрузка, есть такие, которых прибор не добавляет: он добавляет только записи созданных на нём баз данных и владельцев свободных измерений</translation>
    </message>
    <message>
        <source>%1 holds records after those the upload read that the collector does not add: it adds only records of the databases made on it and holders of free measurements</source>
        <translation>в %1 после записей, которые прочитала загрузка, есть такие, которых прибор не добавляет: он добавляет только записи созданных на нём баз данных и владельцев свободных измерений</translation>
    </message>
    <message>
        <source>%1 cannot be checked against what the reading left in it: neither the reading&apos;s plan nor a copy beside it tells what the collector keeps of it</source>
        <translation>%1 нельзя сверить с тем, что в нём оставило чтение: ни план чтения, ни копия рядом с ним не говорят, что прибор в нём сохраняет</translation>
    </message>
    <message>
        <source>%1 cannot be checked against what the upload put in its place: its list does not tell what the collector keeps of it</source>
        <translation>%1 нельзя сверить с тем, что на его место записала загрузка: её список не говорит, что прибор в нём сохраняет</translation>
    </message>
    <message>
        <source>%1 cannot be checked against what the upload read: no copy beside it tells what the collector keeps of it</source>
        <translation>%1 нельзя сверить с тем, что прочитала загрузка: рядом с ним нет копии, по которой видно, что прибор в нём сохраняет</translation>
    </message>
    <message>
        <source>The plan %2 that a reading left on %1 is not of this folder: nothing it names beside the record files is left, as only a reading past its moves leaves it, and none of the record files it names (%3) holds what that reading leaves in it or what the collector could have made of that: the plan and the files are left as they are</source>
        <translation>План %2, оставленный чтением на %1, относится не к этой папке: из названного в нём, кроме файлов записей, ничего не осталось, а так бывает только после того, как чтение заменило файлы, но ни в одном из названных в нём файлов записей (%3) нет ни того, что это чтение в нём оставляет, ни того, что мог бы из этого сделать прибор: план и файлы оставлены как есть</translation>
    </message>
    <message numerus="yes">
        <source>The database %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload %1 before using the collector</source>
        <translation>
            <numerusform>База данных %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, %n её запись вне дерева: загрузите %1 в прибор, прежде чем пользоваться им</numerusform>
            <numerusform>База данных %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, %n её записи вне дерева: загрузите %1 в прибор, прежде чем пользоваться им</numerusform>
            <numerusform>База данных %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, %n её записей вне дерева: загрузите %1 в прибор, прежде чем пользоваться им</numerusform>
        </translation>
    </message>
    <message>
        <source>The database %1, whose upload stopped, stays on the collector as the stop left it, part new: upload %1 before using the collector</source>
        <translation>База данных %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, частично новой: загрузите %1 в прибор, прежде чем пользоваться им</translation>
    </message>
    <message>
        <source>%1, the collector&apos;s note of the databases whose upload stopped and which stay on it part new, is damaged: which they are cannot be told</source>
        <translation>Список %1 — баз данных, загрузка которых прервалась и которые остаются в приборе частично новыми, — повреждён: какие это базы данных, узнать нельзя</translation>
    </message>
    <message>
        <source>the database with the id %1</source>
        <translation>базу данных с идентификатором %1</translation>
    </message>
    <message numerus="yes">
        <source>The database with the id %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload it again from the project that made it before using the collector</source>
        <translation>
            <numerusform>База данных с идентификатором %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, %n её запись вне дерева: прежде чем пользоваться прибором, снова загрузите в него эту базу данных из создавшего её проекта</numerusform>
            <numerusform>База данных с идентификатором %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, %n её записи вне дерева: прежде чем пользоваться прибором, снова загрузите в него эту базу данных из создавшего её проекта</numerusform>
            <numerusform>База данных с идентификатором %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, %n её записей вне дерева: прежде чем пользоваться прибором, снова загрузите в него эту базу данных из создавшего её проекта</numerusform>
        </translation>
    </message>
    <message>
        <source>The database with the id %1, whose upload stopped, stays on the collector as the stop left it, part new: upload it again from the project that made it before using the collector</source>
        <translation>База данных с идентификатором %1, загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, частично новой: прежде чем пользоваться прибором, снова загрузите в него эту базу данных из создавшего её проекта</translation>
    </message>
    <message>
        <source>%1 is not a file the collector could have made, and no copy of it as the collector held it is left beside it</source>
        <translation>%1 — не тот файл, который мог записать прибор, а копии этого файла в том виде, в каком он был в приборе, рядом с ним не осталось</translation>
    </message>
    <message>
        <source>move %1 off the collector, keeping it if you need what it holds, then upload the database again</source>
        <translation>перенесите %1 с прибора (сохраните его, если вам нужно то, что в нём записано), затем снова загрузите базу данных в прибор</translation>
    </message>
    <message>
        <source>%1 is not a file the collector could have made, and the collector held no %1 before the upload that stopped: %2</source>
        <translation>%1 — не тот файл, который мог записать прибор, а до прерванной загрузки файла %1 в приборе не было: %2</translation>
    </message>
    <message>
        <source>%1 is not a file the collector could have made, and its copy %2 does not read as the collector held it</source>
        <translation>%1 — не тот файл, который мог записать прибор, а его копия %2 не читается в том виде, в каком она была в приборе</translation>
    </message>
    <message>
        <source>put back %1 as the collector held it before the upload that stopped, from a copy of its files, or %2, which makes %1 anew without what it held of the collector&apos;s other databases</source>
        <translation>верните %1 в том виде, в каком он был в приборе до прерванной загрузки, из копии файлов прибора или %2 — тогда %1 будет создан заново, без того, что в нём было из других баз данных прибора</translation>
    </message>
    <message>
        <source>%1 is taken as the upload put it in place, though no line of the list is left to check it: its copy is removed</source>
        <translation>%1 принят таким, каким его записала загрузка, хотя строки списка, по которой его можно проверить, не осталось: его копия удалена</translation>
    </message>
    <message>
        <source>%1 are taken as the upload put them in place, though no line of the list is left to check them: their copies are removed</source>
        <translation>%1 приняты такими, какими их записала загрузка, хотя строк списка, по которым их можно проверить, не осталось: их копии удалены</translation>
    </message>
    <message>
        <source>The upload stopped on %1 can be neither finished (%2) nor wholly undone, its list of files being damaged: %3 are as they were before it, %4, so the set may be left part new</source>
        <translation>Прерванную загрузку на %1 (список её файлов повреждён) нельзя ни завершить (%2), ни отменить полностью: %3 такие же, как до неё, %4, так что набор файлов может остаться частично новым</translation>
    </message>
    <message>
        <source>Files left on %1 by a failed upload are removed, but the upload can be shown neither finished nor undone, its list of files being damaged: none of the files it names (%2) had been put in place, %3, so the set may be left part new</source>
        <translation>Файлы, оставленные на %1 неудавшейся загрузкой, удалены, но показать, что загрузка завершена или отменена, нельзя, так как список её файлов повреждён: ни один из названных в нём файлов (%2) не был поставлен на место, %3, так что набор файлов может остаться частично новым</translation>
    </message>
    <message>
        <source>The upload list on %1 is not of this folder, or files it names were changed since its upload put them in place by someone other than the collector, and nothing else of an upload is there to tell which: %2. The list and the files are left as they are</source>
        <translation>Список загрузки на %1 относится не к этой папке, либо названные в нём файлы после того, как загрузка поставила их на место, изменил кто-то другой, а не прибор, и больше ничего от загрузки не осталось, чтобы показать, что из этого верно: %2. Список и файлы оставлены как есть</translation>
    </message>
    <message>
        <source>if the capture specifications it wrote are not locked in the project, uploading its database again locks them</source>
        <translation>если записанные ею задания на измерение не заблокированы в проекте, повторная загрузка её базы данных заблокирует их</translation>
    </message>
    <message>
        <source>The plan %2 that a reading left on %1 is not of this folder, or its files were changed since by someone other than the collector, and nothing it names beside the record files is left to tell which, as only a reading past its moves leaves it: %3. The plan and the files are left as they are</source>
        <translation>План %2, оставленный чтением на %1, относится не к этой папке, либо названные в нём файлы с тех пор изменил кто-то другой, а не прибор, и из названного в нём, кроме файлов записей, не осталось ничего, что показало бы, что из этого верно, а так бывает только после того, как чтение заменило файлы: %3. План и файлы оставлены как есть</translation>
    </message>
</context>
</TS>
