<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Logging</name>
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
</context>
<context>
    <name>tervalis::AboutDialog</name>
    <message>
        <source>About Tervalis</source>
        <translation>О программе Tervalis</translation>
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
</context>
<context>
    <name>tervalis::SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
</TS>
