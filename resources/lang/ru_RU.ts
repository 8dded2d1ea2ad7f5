<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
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
</context>
</TS>
